// The object tree: sibling order, the parent link held by the head only,
// release order and event dispatch order.
#include "toolkit/tree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorlix {
namespace {

// A node that writes its name to a shared log when it reacts or is released.
class Probe final : public ORVCTL_Base {
 public:
  Probe(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}
  ~Probe() override { Release(false); }
  void Release(bool all_following) override {
    ReleaseLinks(all_following);
    if (!released_) log_.push_back("release " + name_);
    released_ = true;
  }

 protected:
  void OnEvent(const CtlEvent& event) override {
    log_.push_back(name_ + " " + std::to_string(event.kind));
  }

 private:
  std::string name_;
  std::vector<std::string>& log_;
  bool released_ = false;
};

struct Family : ::testing::Test {
  std::vector<std::string> log;
  Probe p{"P", log}, a{"A", log}, b{"B", log}, c{"C", log};
  void SetUp() override {
    Attach(&a, &p);
    Attach(&b, &p);
    Attach(&c, &p);
  }
  // The children of P from the head, checking both links and that only the
  // head holds the parent.
  std::vector<const ORVCTL_Base*> children() const {
    std::vector<const ORVCTL_Base*> list;
    const ORVCTL_Base* before = nullptr;
    for (const ORVCTL_Base* n = p.first_child; n != nullptr; before = n, n = n->next) {
      EXPECT_EQ(n->prev, before);
      EXPECT_EQ(n->parent, before == nullptr ? &p : nullptr);
      list.push_back(n);
    }
    return list;
  }
};

TEST_F(Family, NewestChildIsHeadAndOnlyItHoldsTheParent) {
  EXPECT_EQ(children(), (std::vector<const ORVCTL_Base*>{&c, &b, &a}));
  EXPECT_EQ(Attach(&a, nullptr), nullptr);
}

TEST_F(Family, ReleasingTheMiddleChildRelinksItsNeighbours) {
  b.Release(false);
  EXPECT_EQ(children(), (std::vector<const ORVCTL_Base*>{&c, &a}));
  EXPECT_EQ(b.next, nullptr);
  EXPECT_EQ(b.prev, nullptr);
}

TEST_F(Family, ReleasingTheHeadHandsOnTheParentLink) {
  c.Release(false);
  EXPECT_EQ(children(), (std::vector<const ORVCTL_Base*>{&b, &a}));
  b.Release(false);
  a.Release(false);
  EXPECT_EQ(p.first_child, nullptr);
  EXPECT_EQ(a.parent, nullptr);
}

TEST_F(Family, ReleasingTheParentReleasesSubtreesFirst) {
  Probe grandchild{"G", log};
  Attach(&grandchild, &b);
  p.Release(false);
  // The head frees its own resources last: its release takes its followers
  // down first.
  EXPECT_EQ(log, (std::vector<std::string>{"release G", "release B", "release A", "release C",
                                           "release P"}));
  for (const ORVCTL_Base* n : std::initializer_list<const ORVCTL_Base*>{&p, &a, &b, &c, &grandchild}) {
    EXPECT_EQ(n->next, nullptr);
    EXPECT_EQ(n->prev, nullptr);
    EXPECT_EQ(n->parent, nullptr);
    EXPECT_EQ(n->first_child, nullptr);
  }
}

TEST_F(Family, EventsWalkPreOrderHeadFirstOrPostOrder) {
  Probe grandchild{"G", log};
  Attach(&grandchild, &b);
  CtlEvent draw{CtlEvent::kDraw};
  p.HandleEvent(draw, false);
  EXPECT_EQ(log, (std::vector<std::string>{"P 4", "C 4", "B 4", "G 4", "A 4"}));
  log.clear();
  p.HandleEvent(CtlEvent{CtlEvent::kMove, 1, 2}, true);
  EXPECT_EQ(log, (std::vector<std::string>{"C 2", "G 2", "B 2", "A 2", "P 2"}));
}

TEST(Tree, RootReleasesEverythingAndLoneNodeOnlyClearsLinks) {
  std::vector<std::string> log;
  Probe lone{"L", log};
  lone.Release(false);
  EXPECT_EQ(log, std::vector<std::string>{"release L"});
  log.clear();
  {
    ORVCTL_Root root;
    Probe x{"X", log}, y{"Y", log};
    Attach(&x, &root);
    Attach(&y, &x);
    root.Release(false);
    EXPECT_EQ(log, (std::vector<std::string>{"release Y", "release X"}));
    EXPECT_EQ(root.first_child, nullptr);
  }
}

}  // namespace
}  // namespace vorlix
