// The dictionary walk of `Tiragemot` and `Tiragemotex` with lengths, apart
// from the machine: the first word of a length window from a given word.
#pragma once

struct cell;
class dico;

namespace builtins {

// The first word from `from` on, in dictionary order, whose length lies in
// minLen..maxLen; past the last word the walk goes on from the first word up
// to `from`. Null when no word fits (or the dictionary holds none).
const cell* fittingWord(const dico& words, const cell* from, int minLen, int maxLen);

}  // namespace builtins
