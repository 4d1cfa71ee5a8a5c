// Syntax tree nodes: building operations, release without deep recursion, and
// the tree print of "#AXlist".
#include "script/front/lxarbre.h"

#include <string>
#include <utility>
#include <vector>

#include "platform/log.h"
#include "script/values/token.h"

// Children and siblings are released one node at a time, so that a long list
// of siblings or a deep chain of operators cannot exhaust the call stack.
LXarbre::~LXarbre() { raz(); }

void LXarbre::raz() {
    std::vector<std::unique_ptr<LXarbre>> pending;
    auto take = [&pending](std::unique_ptr<LXarbre>& link) {
        if (link) pending.push_back(std::move(link));
    };
    take(left);
    take(right);
    take(next);
    while (!pending.empty()) {
        std::unique_ptr<LXarbre> node = std::move(pending.back());
        pending.pop_back();
        take(node->left);
        take(node->right);
        take(node->next);
    }
}

LXarbre* LXarbre::lastRight() const {
    LXarbre* child = right.get();
    while (child != nullptr && child->next) child = child->next.get();
    return child;
}

LXarbre* LXarbre::appendChild(token* t, std::uint8_t prio, int k) {
    auto node = std::make_unique<LXarbre>(t, prio, k);
    node->parent = this;
    LXarbre* added = node.get();
    if (LXarbre* tail = lastRight())
        tail->next = std::move(node);
    else
        right = std::move(node);
    return added;
}

LXarbre* LXarbre::insertLastChild(token* t, std::uint8_t prio, int k) {
    auto node = std::make_unique<LXarbre>(t, prio, k);
    node->parent = this;
    LXarbre* added = node.get();
    if (!right) {
        right = std::move(node);
        return added;
    }
    // Find the link that holds the last right child and put the new node there.
    std::unique_ptr<LXarbre>* link = &right;
    while ((*link)->next) link = &(*link)->next;
    node->left = std::move(*link);
    node->left->parent = added;
    *link = std::move(node);
    return added;
}

LXarbre* LXarbre::adoptRightChildren(token* t, std::uint8_t prio, int k) {
    auto node = std::make_unique<LXarbre>(t, prio, k);
    node->parent = this;
    node->left = std::move(right);
    for (LXarbre* child = node->left.get(); child != nullptr; child = child->next.get()) child->parent = node.get();
    right = std::move(node);
    return right.get();
}

int LXarbre::rightCount() const {
    int n = 0;
    for (const LXarbre* c = right.get(); c != nullptr; c = c->next.get()) ++n;
    return n;
}

int LXarbre::leftCount() const {
    int n = 0;
    for (const LXarbre* c = left.get(); c != nullptr; c = c->next.get()) ++n;
    return n;
}

int LXarbre::height() const {
    std::vector<std::pair<const LXarbre*, int>> pending{{this, 1}};
    int highest = 0;
    while (!pending.empty()) {
        auto [node, depth] = pending.back();
        pending.pop_back();
        if (depth > highest) highest = depth;
        for (const LXarbre* c = node->left.get(); c != nullptr; c = c->next.get()) pending.emplace_back(c, depth + 1);
        for (const LXarbre* c = node->right.get(); c != nullptr; c = c->next.get()) pending.emplace_back(c, depth + 1);
    }
    return highest;
}

void LXarbre::affiche(int depth, char side) const {
    for (const LXarbre* node = this; node != nullptr; node = node->next.get()) {
        const char* text = node->tk != nullptr ? node->tk->get_string() : nullptr;
        AddLog("%03d%*c->%s", depth, depth * 3 + 1, node == this ? side : 'f', text != nullptr ? text : "");
        if (node->left) node->left->affiche(depth + 1, 'G');
        if (node->right) node->right->affiche(depth + 1, 'D');
    }
}
