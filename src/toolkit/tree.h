// The interface object tree: every drawn object is a node; the tree owns the
// nodes (releasing a node releases everything below it) and carries events.
//
// Children form a doubly linked list, newest first. Only the head of a list
// holds the link back to the parent. Events walk the tree head first, with
// no hit test, focus or consumption: every node decides for itself.
#pragma once

#include <cstdint>

namespace vorlix {

// ---------------------------------------------------------------- events

// One event record, built by the caller on its stack; handlers never change it.
struct CtlEvent {
  static constexpr std::int32_t kPress = 1;
  static constexpr std::int32_t kMove = 2;
  static constexpr std::int32_t kRelease = 3;
  static constexpr std::int32_t kDraw = 4;

  std::int32_t kind = 0;
  std::int32_t x = 0;      // logical units
  std::int32_t y = 0;      // logical units, growing downwards
  std::int32_t shift = 0;  // 1 Shift, 2 Alt, 4 Ctrl
  std::int32_t button = 0; // 1 left, 2 right, 4 middle, 0 other; always 0 on a move
};

// ---------------------------------------------------------------- nodes

class ORVCTL_Base {
 public:
  ORVCTL_Base() = default;
  ORVCTL_Base(const ORVCTL_Base&) = delete;
  ORVCTL_Base& operator=(const ORVCTL_Base&) = delete;
  virtual ~ORVCTL_Base() = default;  // concrete classes call their own Release(false)

  // Releases the children with their subtrees, then either the following
  // siblings (all_following, used by a parent on its first child) or only
  // this node's place in its list; finally the class frees what it holds.
  // The node's own storage is not given back. Never fails.
  virtual void Release(bool all_following) = 0;

  // The node's own reaction before its children (children_first false) or
  // after them (true). The base only forwards. Never fails.
  virtual void HandleEvent(const CtlEvent& event, bool children_first);

  // Hands the event to every child, head first; the next link is read after
  // each child's handler returns. Never fails.
  void Broadcast(const CtlEvent& event, bool children_first);

  ORVCTL_Base* next = nullptr;
  ORVCTL_Base* prev = nullptr;
  ORVCTL_Base* parent = nullptr;  // held only by the first child of a list
  ORVCTL_Base* first_child = nullptr;
  bool valid = true;  // false when the constructor could not get what it needs

 protected:
  // What the node itself does with an event; nothing by default.
  virtual void OnEvent(const CtlEvent& event);

  // The teardown common to every node: children, siblings or own place in
  // the list, parent link.
  void ReleaseLinks(bool all_following);

 private:
  void ReleaseFollowing();
  void Unlink();
};

// The single static root; adds nothing to the base.
class ORVCTL_Root final : public ORVCTL_Base {
 public:
  ~ORVCTL_Root() override { Release(false); }
  void Release(bool all_following) override { ReleaseLinks(all_following); }
};

// Puts child at the head of parent's children and returns parent; a null
// parent does nothing and returns null. The child must be fresh (no links).
ORVCTL_Base* Attach(ORVCTL_Base* child, ORVCTL_Base* parent);

}  // namespace vorlix
