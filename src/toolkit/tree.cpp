/*
 * Links nodes into the tree, tears subtrees down and carries events through them. Attach puts a
 * new child at the head of the list and moves the parent link onto it. ReleaseLinks releases the
 * first child together with its following siblings, then either releases this node's own followers
 * or unlinks it. HandleEvent runs a node's own handler before or after Broadcast, which recurses
 * through every child head first.
 */
#include "toolkit/tree.h"

#include <cassert>

namespace vorlix {

ORVCTL_Base* Attach(ORVCTL_Base* child, ORVCTL_Base* parent) {
  if (parent == nullptr) return nullptr;
  assert(child && !child->next && !child->prev && !child->parent && "attach a fresh node only");
  // Only the head keeps the parent link, so the old head gives it up.
  if (ORVCTL_Base* head = parent->first_child) {
    head->parent = nullptr;
    head->prev = child;
    child->next = head;
  }
  parent->first_child = child;
  child->parent = parent;
  return parent;
}

// ---------------------------------------------------------------- teardown

void ORVCTL_Base::ReleaseLinks(bool all_following) {
  if (first_child != nullptr) {
    // Passing true makes the first child release every sibling after it too.
    first_child->Release(true);
    first_child = nullptr;
  }
  if (all_following)
    ReleaseFollowing();
  else
    Unlink();
  parent = nullptr;
}

void ORVCTL_Base::ReleaseFollowing() {
  for (ORVCTL_Base* node = next; node != nullptr;) {
    ORVCTL_Base* after = node->next;  // read before the node unlinks itself
    node->Release(false);
    node = after;
  }
  next = nullptr;
  prev = nullptr;
}

void ORVCTL_Base::Unlink() {
  // When the head is unlinked, its successor becomes first_child and takes over the parent link.
  if (prev != nullptr) prev->next = next;
  if (next != nullptr) next->prev = prev;
  if (parent != nullptr) {
    // The head hands the parent link on to its successor.
    parent->first_child = next;
    if (next != nullptr) next->parent = parent;
  }
  next = nullptr;
  prev = nullptr;
}

// ---------------------------------------------------------------- events

void ORVCTL_Base::HandleEvent(const CtlEvent& event, bool children_first) {
  if (children_first) {
    Broadcast(event, true);
    OnEvent(event);
  } else {
    OnEvent(event);
    Broadcast(event, false);
  }
}

void ORVCTL_Base::Broadcast(const CtlEvent& event, bool children_first) {
  // next is read after the child's handler returns, so a handler's change to the list shapes the
  // rest of the walk.
  for (ORVCTL_Base* child = first_child; child != nullptr; child = child->next)
    child->HandleEvent(event, children_first);
}

void ORVCTL_Base::OnEvent(const CtlEvent&) {}

}  // namespace vorlix
