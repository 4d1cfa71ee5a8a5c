// A node of the syntax tree that the parser builds for one expression and the
// code generator walks: operators, calls and brackets over their operands.
// Nodes live in the unit's tree memory, which is given back after each
// expression: they own nothing and need no destructor.
#pragma once

#include <cstdint>

class token;
class UnitArena;

class LXarbre {
public:
    enum Kind : int { kRoot = 0, kConstant = 1, kVariable = 2, kOperator = 3, kCall = 4 };

    LXarbre(token* tk, std::uint8_t priority, int kind) : tk(tk), priority(priority), kind(kind) {}
    LXarbre(const LXarbre&) = delete;
    LXarbre& operator=(const LXarbre&) = delete;

    // Adds a node, made in `nodes`, as the last of the right children.
    LXarbre* appendChild(UnitArena& nodes, token* tk, std::uint8_t priority, int kind);
    // The new node replaces the last right child and takes it as its only left
    // child; with no right child it becomes the only one.
    LXarbre* insertLastChild(UnitArena& nodes, token* tk, std::uint8_t priority, int kind);
    // Makes every right child a left child of the new node, which becomes the only right child.
    LXarbre* adoptRightChildren(UnitArena& nodes, token* tk, std::uint8_t priority, int kind);
    void raz() { left = right = nullptr; }  // forgets the children

    // Logs one line per node: "%03d%*c->%s" (depth, side G/D/f in a field of
    // depth*3+1 characters, token text); left children, right children, then siblings.
    void affiche(int depth, char side) const;

    int rightCount() const;
    int leftCount() const;
    // Height of the tree below this node (1 for a leaf), counted no further
    // than `limit` + 1: deeper chains cost no more than `limit` nested calls.
    int height(int limit) const;

    token* tk;
    std::uint8_t priority;
    int kind;
    LXarbre* parent = nullptr;
    LXarbre* left = nullptr;   // first left child
    LXarbre* right = nullptr;  // first right child
    LXarbre* next = nullptr;   // following sibling

private:
    LXarbre* made(UnitArena& nodes, token* tk, std::uint8_t priority, int kind);
    LXarbre* lastRight() const;
};
