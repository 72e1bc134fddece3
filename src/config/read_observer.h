// An optional listener for the file readers. The readers pass over many
// things in silence (ignored tokens, values they cannot use, items dropped at
// a capacity); a reader given an observer also tells it about each item it
// reads and each thing it skips, with the byte positions in the stream. The
// program passes none, so the readers behave and cost the same without it;
// the authoring tool turns the notes into findings.
#pragma once

namespace vorlix {

// Note is the reader's own record of one item: what happened, where it
// began and ended in the stream, and the tokens concerned.
template <typename Note>
class ReadObserver {
 public:
  virtual void note(const Note& note) = 0;

 protected:
  ~ReadObserver() = default;
};

}  // namespace vorlix
