// Syntax tree nodes: building operations and the tree print of "#AXlist".
#include "script/front/lxarbre.h"

#include <algorithm>
#include <new>
#include <type_traits>

#include "platform/log.h"
#include "script/front/unit_arena.h"
#include "script/values/token.h"

// The tree memory is rewound without running destructors.
static_assert(std::is_trivially_destructible_v<LXarbre>);

// Places the node in the arena and sets its parent to the node the call is made on; it does not
// link the node into any child chain, so each caller does that.
LXarbre* LXarbre::made(UnitArena& nodes, token* t, std::uint8_t prio, int k) {
    auto* node = new (nodes.allocate(sizeof(LXarbre), alignof(LXarbre))) LXarbre(t, prio, k);
    node->parent = this;
    return node;
}

// Null when there is no right child; otherwise walks the right sibling chain, so its cost grows
// with the number of right children.
LXarbre* LXarbre::lastRight() const {
    LXarbre* child = right;
    while (child != nullptr && child->next != nullptr) child = child->next;
    return child;
}

LXarbre* LXarbre::appendChild(UnitArena& nodes, token* t, std::uint8_t prio, int k) {
    // Each append walks the whole right chain, so adding n children one by one costs about n²/2
    // steps.
    LXarbre* node = made(nodes, t, prio, k);
    if (LXarbre* tail = lastRight())
        tail->next = node;
    else
        right = node;
    return node;
}

LXarbre* LXarbre::insertLastChild(UnitArena& nodes, token* t, std::uint8_t prio, int k) {
    LXarbre* node = made(nodes, t, prio, k);
    if (right == nullptr) {
        right = node;
        return node;
    }
    // Find the link that holds the last right child and put the new node there.
    LXarbre** link = &right;
    while ((*link)->next != nullptr) link = &(*link)->next;
    // The old last right child has a null `next`, so it becomes the new node's only left child;
    // the new node, fresh with a null `next`, ends the chain in its place. Example: right A→B
    // becomes A→N with N.left = B.
    node->left = *link;
    node->left->parent = node;
    *link = node;
    return node;
}

LXarbre* LXarbre::adoptRightChildren(UnitArena& nodes, token* t, std::uint8_t prio, int k) {
    LXarbre* node = made(nodes, t, prio, k);
    // The whole right chain moves as it is, siblings included: right A→B becomes right N with
    // N.left = A→B.
    node->left = right;
    for (LXarbre* child = node->left; child != nullptr; child = child->next) child->parent = node;
    right = node;
    return node;
}

int LXarbre::rightCount() const {
    int n = 0;
    for (const LXarbre* c = right; c != nullptr; c = c->next) ++n;
    return n;
}

int LXarbre::leftCount() const {
    int n = 0;
    for (const LXarbre* c = left; c != nullptr; c = c->next) ++n;
    return n;
}

int LXarbre::height(int limit) const {
    // A limit of 0 answers 1 without looking at children. Example: a chain of three nodes with
    // limit 1 gives 1 + 1 = 2, not 3.
    if (limit <= 0) return 1;
    int below = 0;
    for (const LXarbre* c = left; c != nullptr; c = c->next) below = std::max(below, c->height(limit - 1));
    for (const LXarbre* c = right; c != nullptr; c = c->next) below = std::max(below, c->height(limit - 1));
    return 1 + below;
}

void LXarbre::affiche(int depth, char side) const {
    // Siblings are walked in this loop rather than by recursion, so the call depth follows the
    // tree depth only.
    for (const LXarbre* node = this; node != nullptr; node = node->next) {
        const char* text = node->tk != nullptr ? node->tk->get_string() : nullptr;
        // The first node shows `side` and its following siblings show 'f'; at depth 2 the letter
        // is right-aligned in 7 characters. A null token or text prints nothing after "->".
        AddLog("%03d%*c->%s", depth, depth * 3 + 1, node == this ? side : 'f', text != nullptr ? text : "");
        if (node->left != nullptr) node->left->affiche(depth + 1, 'G');
        if (node->right != nullptr) node->right->affiche(depth + 1, 'D');
    }
}
