// Singly linked chains of tokens through their `next` link: `liste` (head and
// tail: token lines, the instruction list, temporary chains) and `pile` (a stack
// of tokens: call records, variable tables, pending futures).
#pragma once

#include <cstdint>

class token;

class liste {
public:
    liste() = default;
    ~liste();
    liste(const liste&) = delete;
    liste& operator=(const liste&) = delete;

    void add(token* element);   // appends one token; its own `next` is kept
    void append(token* chain);  // appends a chain; the tail moves to its end
    token* headcut();           // detaches the first token
    token* tailcut();           // detaches the last token
    void remove();              // destroys the first token
    void clear();               // destroys every token

    // Writes every element as "{%s} " with its instruction text (or "{%s,%s} " with
    // the name that `className` gives its code), line ends removed, in log lines of
    // at most 1024 characters.
    void zavdump(const char* (*className)(std::uint8_t code) = nullptr) const;

    token* head = nullptr;
    token* tail = nullptr;
};

class pile {
public:
    pile() = default;
    ~pile();
    pile(const pile&) = delete;
    pile& operator=(const pile&) = delete;

    void push(token* element, std::uint8_t code = 0);  // a nonzero code replaces the token's
    void pop();                                        // destroys the top
    void pop(int n);                                   // destroys the top n
    token* cut();                                      // detaches the top
    void swap();                                       // exchanges the two top tokens
    token* top() const { return head; }
    bool empty() const { return head == nullptr; }

    token* head = nullptr;
};
