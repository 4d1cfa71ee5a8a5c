// The 66 keywords in lookup order; the first equal entry gives the class.
#include "script/front/keywords.h"

#include <algorithm>
#include <array>

#include "script/front/lx_codes.h"

namespace {

struct Keyword {
    std::string_view text;
    std::uint8_t code;
};

constexpr std::array<Keyword, LX_KEYWORD_COUNT> kKeywords = {{
    {"if", LX_IF},
    {"si", LX_IF},
    {"else", LX_ELS},
    {"sinon", LX_ELS},
    {"endif", LX_EIF},
    {"finsi", LX_EIF},
    {"(", LX_PAO},
    {")", LX_PAF},
    {"[", LX_CRO},
    {"]", LX_CRF},
    {"return", LX_RET},
    {"retour", LX_RET},
    {"while", LX_WHI},
    {"tantque", LX_WHI},
    {"endwhile", LX_EWH},
    {"fintantque", LX_EWH},
    {"breakwhile", LX_BWH},
    {"nextwhile", LX_NWH},
    {"suitetantque", LX_NWH},
    {"arrettantque", LX_BWH},
    {"liredico", LX_LDI},
    {"finliredico", LX_FLD},
    {"arretliredico", LX_ALD},
    {"suiteliredico", LX_SLD},
    {"exit", LX_EXI},
    {"liredicoex", LX_LDX},
    {";", LX_PVI},
    {"for", LX_FOR},
    {"itere", LX_FOR},
    {"endfor", LX_EFR},
    {"finitere", LX_EFR},
    {"breakfor", LX_BFR},
    {"arretitere", LX_BFR},
    {"nextfor", LX_NFR},
    {"suiteitere", LX_NFR},
    {"lirefichier", LX_LFI},
    {"suitelirefichier", LX_SLF},
    {"finlirefichier", LX_FLF},
    {"arretlirefichier", LX_ALF},
    {"boucle", LX_FOR},
    {"finboucle", LX_EFR},
    {"arretboucle", LX_BFR},
    {"suiteboucle", LX_NFR},
    {"{", LX_ACO},
    {"}", LX_ACF},
    {"thread", LX_THK},
    {",", LX_VIR},
    {"finliredicoex", LX_FLD},
    {"forlist", LX_FORL},
    {"lireliste", LX_FORL},
    {"endforlist", LX_EFRL},
    {"finlireliste", LX_EFRL},
    {"breakforlist", LX_BFRL},
    {"arretlireliste", LX_BFRL},
    {"nextforlist", LX_NFRL},
    {"suitelireliste", LX_NFRL},
    {"elsif", LX_ELIF},
    {"sinonsi", LX_ELIF},
    {"lambda", LX_LBDA},
    {"lambda°", LX_LBDA},
    {"°lambda", LX_LBDA},
    {"°lambda°", LX_LBDA},
    {"tlambda", LX_TLBDA},
    {"tlambda°", LX_TLBDA},
    {"°tlambda", LX_TLBDA},
    {"°tlambda°", LX_TLBDA},
}};

constexpr char foldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (foldAscii(a[i]) != foldAscii(b[i])) return false;
    return true;
}

// The keywords grouped by length, each group in lookup order, so that a word is
// compared only with the keywords of its length (every identifier of a script
// is looked up).
constexpr std::size_t kLongest = [] {
    std::size_t longest = 0;
    for (const Keyword& k : kKeywords) longest = std::max(longest, k.text.size());
    return longest;
}();

struct LengthGroups {
    std::array<std::uint8_t, LX_KEYWORD_COUNT> order{};  // keyword indices, shortest first
    std::array<std::uint8_t, kLongest + 2> start{};      // first position of each length
};

constexpr LengthGroups kByLength = [] {
    LengthGroups g;
    std::size_t at = 0;
    for (std::size_t length = 0; length <= kLongest; ++length) {
        g.start[length] = static_cast<std::uint8_t>(at);
        for (std::size_t i = 0; i < kKeywords.size(); ++i)
            if (kKeywords[i].text.size() == length) g.order[at++] = static_cast<std::uint8_t>(i);
    }
    g.start[kLongest + 1] = static_cast<std::uint8_t>(at);
    return g;
}();

// For each first byte (folded), the lengths of the keywords that start with
// it, one bit per length: most words are told apart from every keyword here.
constexpr std::array<std::uint32_t, 256> kLengthsByFirst = [] {
    static_assert(kLongest < 32);
    std::array<std::uint32_t, 256> lengths{};
    for (const Keyword& k : kKeywords)
        lengths[static_cast<unsigned char>(foldAscii(k.text[0]))] |= std::uint32_t(1) << k.text.size();
    return lengths;
}();

}  // namespace

std::uint8_t getLXType(std::string_view text) {
    if (text.empty() || text.size() > kLongest) return 0;
    if ((kLengthsByFirst[static_cast<unsigned char>(foldAscii(text[0]))] >> text.size() & 1) == 0) return 0;
    for (std::size_t at = kByLength.start[text.size()]; at < kByLength.start[text.size() + 1]; ++at) {
        const Keyword& k = kKeywords[kByLength.order[at]];
        if (sameIgnoringCase(text, k.text)) return k.code;
    }
    return 0;
}
