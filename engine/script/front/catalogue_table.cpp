// The catalogue's built-in rows, in creation order: the 44 argument definitions,
// then every operator, control operation and built-in function of the language
// with its handler, definition, flags and priority. One row per entry; the
// checks at the end keep the rows and the definitions in step.
//
// A handler is written in the runtime; until then its row names
// `handlerNotBuilt`. Building one is this row plus the function (declared in
// script/front/handlers.h).
#include "script/front/catalogue_table.h"

#include <string_view>

#include "script/front/handlers.h"

namespace {

// ---- argument definitions ------------------------------------------------------

struct G {
    // size is how many consecutive values the group covers and flags are the kind bits each of
    // those values gets; side stores both in parallel arrays at the group's position in the call.
    std::int32_t size, flags;
};

// A side of `arity` values made of the given groups (size x flags).
template <class... Groups>
constexpr AXTside side(std::int32_t arity, Groups... groups) {
    // Filled field by field below; only the first `groups` slots of the size and flags arrays are
    // set here.
    AXTside s;
    // The group count comes from the pack, while arity is passed on its own because it need not be
    // the sum of the sizes: side(3, V1, C2) has two groups and three values, and side(atLeast(1),
    // RepC) has one group of size 1 and arity -2.
    s.groups = std::int32_t(sizeof...(groups));
    s.arity = arity;
    // The comma fold below evaluates its operands left to right, so the k-th group of the call
    // lands in slot k while i counts up.
    int i = 0;
    ((s.size[i] = groups.size, s.flags[i] = groups.flags, ++i), ...);
    return s;
}

// A value-initialized side with no groups, used where a definition takes no operand on that side
// or leaves no result. It differs from side(0, G{0, 0}) in DEFegal and DEFegalm, which also has
// zero arity but holds one empty group.
constexpr AXTside none{};
// Encodes "n or more values" as a negative arity: atLeast(0) is -1, atLeast(1) is -2, atLeast(2)
// is -3. SYoper in codegen decodes it as sum >= -arity - 1, so -2 accepts one or more values, and
// variantsOf gives any definition with such a side no variants.
constexpr std::int32_t atLeast(std::int32_t n) { return -(n + 1); }

// Group flags that occur: value, variable, copied value, repeated values,
// repeated copied values, modified variable, modified copied variable,
// repeated modified copied variables.
constexpr G V1{1, 1}, V2{2, 1}, V5{5, 1}, V6{6, 1};
// Copied-value groups of 1, 2, 3 and 26 values; C26 appears only in DEFpoids, whose right side is
// a single group of 26 copied values.
constexpr G C1{1, 5}, C2{2, 5}, C3{3, 5}, C26{26, 5};
// Each of these groups covers one value and differs from the others only in its flags.
constexpr G Ref{1, 2}, Mod{1, 34}, ModC{1, 38}, Rep{1, 9}, RepC{1, 13}, RepModC{1, 46};

// Names are what entries write in their definition column, so they must be unique. shape must
// equal computeShape of the three sides, and the row count must equal LXcatalogue::kArgdefCount;
// all three are checked at the end of the file. kind and resultOffset are read by resultCount in
// codegen: when kind has kResultsFromOperands, an operation leaves its operand count minus
// resultOffset values, otherwise the results side's arity, and never fewer than zero.
constexpr AXTrow kArgdefs[] = {
    // name, left operands, right operands, results, kind flags, result offset, shape
    {"DEFdicoliste", none, side(1, ModC), none, 0, 0, 0x01},
    {"DEFdicolistelg", none, side(3, ModC, C2), none, 0, 0, 0x09},
    {"DEFfichierliste", none, side(2, ModC, C1), none, 0, 0, 0x09},
    {"DEFtableaurv", side(1, Ref), side(atLeast(1), RepC), side(1, V1), 0, 0, 0x2c},
    {"DEFtableaulv", side(1, Mod), side(atLeast(1), RepC), side(1, Ref), 0, 0, 0x1c},
    {"DEFegal", side(1, ModC), side(1, C1), side(0, G{0, 0}), 4, 0, 0x04},
    {"DEFegalm", side(atLeast(0), RepModC), side(atLeast(0), RepC), side(0, G{0, 0}), 5, 0, 0x0c},
    {"DEF-V-C-R", side(1, V1), side(1, C1), side(1, V1), 0, 0, 0x24},
    {"DEF-C-C-R", side(1, C1), side(1, C1), side(1, V1), 0, 0, 0x24},
    {"DEF-0-V-R", none, side(1, V1), side(1, V1), 0, 0, 0x21},
    {"DEF-0-C-R", none, side(1, C1), side(1, V1), 0, 0, 0x21},
    {"DEF-V-0-R", side(1, V1), none, side(1, V1), 0, 0, 0x22},
    {"DEF-C-0-R", side(1, C1), none, side(1, V1), 0, 0, 0x22},
    {"DEF-0-C-RR", none, side(1, C1), side(2, V2), 0, 0, 0x21},
    {"DEF-0-0-R", none, none, side(1, V1), 0, 0, 0x20},
    {"DEF-0-C-0", none, side(1, C1), none, 0, 0, 0x01},
    {"DEF-0-CC-0", none, side(2, C2), none, 0, 0, 0x09},
    {"DEF-0-CCC-0", none, side(3, C3), none, 0, 0, 0x09},
    {"DEF-0-VC-R", none, side(2, V1, C1), side(1, V1), 0, 0, 0x29},
    {"DEF-0-CC-R", none, side(2, C1, C1), side(1, V1), 0, 0, 0x29},
    {"DEF-0-CCC-R", none, side(3, C3), side(1, V1), 0, 0, 0x29},
    {"DEF-0-VCC-R", none, side(3, V1, C2), side(1, V1), 0, 0, 0x29},
    {"DEF-0-VCV-R", none, side(3, V1, C1, V1), side(1, V1), 0, 0, 0x29},
    {"DEFchangevar", none, side(3, Mod, C1, V1), none, 0, 0, 0x09},
    {"DEFtris", none, side(3, ModC, C2), none, 0, 0, 0x09},
    {"DEF-V-CC-R", side(1, V1), side(2, C2), side(1, V1), 0, 0, 0x2c},
    {"DEFnarg0ret", none, side(atLeast(1), Rep), none, 0, 0, 0x09},
    {"DEFnarg1ret", none, side(atLeast(1), V1, RepC), side(1, V1), 0, 0, 0x29},
    {"DEFoperlst", none, side(atLeast(0), RepC), side(1, V1), 0, 0, 0x29},
    {"DEF-0-VV-R", none, side(2, V2), side(1, V1), 0, 0, 0x29},
    {"DEF-0-VV-RR", none, side(2, V2), side(2, V2), 0, 0, 0x29},
    {"DEFexiste", none, side(1, Ref), side(1, V1), 0, 0, 0x21},
    {"DEFexisteval", none, side(2, Ref, C1), side(1, V1), 0, 0, 0x29},
    {"DEFpreinc", none, side(1, Mod), side(1, V1), 0, 0, 0x21},
    {"DEFpostinc", side(1, Mod), none, side(1, V1), 0, 0, 0x22},
    {"DEFpostinc0", side(1, Mod), none, none, 0, 0, 0x02},
    {"DEFanagramme", none, side(5, V5), side(1, V1), 0, 0, 0x29},
    {"DEFanagrammeliste", none, side(6, V6), side(1, V1), 0, 0, 0x29},
    {"DEFpoids", none, side(26, C26), none, 0, 0, 0x09},
    {"DEFcomptelettres", none, side(atLeast(2), V1, Rep), side(atLeast(0), Rep), 2, 1, 0x29},
    {"DEFjoker", none, side(atLeast(1), Rep), side(atLeast(0), Rep), 2, 0, 0x29},
    {"DEFpointerlv", none, side(1, V1), side(1, Ref), 0, 0, 0x11},
    {"DEFadresse", none, side(1, Ref), side(1, V1), 0, 0, 0x21},
    {"DEFindexlv", side(1, Mod), side(1, V1), side(1, Ref), 0, 0, 0x14},
};

// ---- entries ---------------------------------------------------------------------

constexpr LXHandler nb = handlerNotBuilt;
// Variant bits for the last column of kEntries, in the combinations variantsOf can give. PDR is
// for two operands and one result, PD for two or more operands in other cases, D for exactly one
// operand, and 0 for none or an unfixed count.
constexpr std::uint8_t P = kVarP, D = kVarD, R = kVarR, PD = P | D, PDR = P | D | R;

// Several rows share a name, such as "=", "++", "*", "%", "Existe", "Message" or "Setjoker". Each
// of them names a definition with a different listed shape, and codegen looks an entry up by its
// name together with the shape a use wants. Rows may also share a handler, as "Evalue" and
// "Execute" do with different flags. Priorities run from 10 for assignments to 160 for built-in
// functions. The variants column must equal what variantsOf derives from the row's definition.
constexpr LXrow kEntries[] = {
    // name, handler, runtime operation, definition, flags, priority, variants
    {"@if", zavh::if_, "__if", nullptr, 0x01, 0, 0},
    {"@userfct", zavh::userfct, "__userfct", nullptr, 0x03, 160, 0},
    {"@liaison", zavh::liaison, "__liaison", nullptr, 0, 0, 0},
    {"@return", zavh::return_, "__return", nullptr, 0x03, 0, 0},
    {"@Tuserfct", zavh::Tuserfct, "__Tuserfct", nullptr, 0x05, 160, 0},
    {"@Tliaison", zavh::Tliaison, "__Tliaison", nullptr, 0x01, 0, 0},
    {"@Treturn", zavh::Treturn, "__Treturn", nullptr, 0x03, 0, 0},
    {"@lstdistrib", zavh::lstdistrib, "__lstdistrib", nullptr, 0, 160, 0},
    {"@lstprdext", zavh::lstprdext, "__lstprdext", nullptr, 0, 160, 0},
    {"@lstreduc", zavh::lstreduc, "__lstreduc", "DEF-0-V-R", 0, 160, D},
    {"[]", zavh::adrtab, "__adrtab", "DEFtableaulv", 0, 150, 0},
    {"[]", zavh::argtab, "__argtab", "DEFtableaurv", 0, 150, 0},
    {"{}", zavh::lstoper, "lstoper", "DEFoperlst", 0, 150, 0},
    {"@lirelst", zavh::lirelst, "__lirelst", nullptr, 0x01, 0, 0},
    {"@lirefic", zavh::lirefic, "__lirefic", nullptr, 0x01, 0, 0},
    {"@liredico", zavh::liredico, "__liredico", nullptr, 0x01, 0, 0},
    {"@liredicoex", zavh::liredicoex, "__liredicoex", nullptr, 0x01, 0, 0},
    {"@razcell", zavh::razcell, "__razcell", nullptr, 0, 0, 0},
    {"@razdcb", zavh::razdcb, "__razdcb", nullptr, 0, 0, 0},
    {"@razlst", zavh::razlst, "__razlst", nullptr, 0, 0, 0},
    // Names the expert search's logic; the walker reads it, nothing runs it.
    {"__filtre", nb, "", "DEF-0-C-0", 0, 160, D},
    {"=", zavh::affecte, "affecte", "DEFegal", 0, 10, PD},
    {":=", zavh::egalmulti, "egalmulti", "DEFegalm", 0x20, 10, 0},
    {"=", zavh::egalmulti, "egalmulti", "DEFegalm", 0, 10, 0},
    {"+=", zavh::plusegal, "plusegal", "DEFegal", 0, 10, PD},
    {":+=", zavh::plusegalmulti, "plusegalmulti", "DEFegalm", 0x20, 10, 0},
    {"+=", zavh::plusegalmulti, "plusegalmulti", "DEFegalm", 0, 10, 0},
    {"-=", zavh::moinsegal, "moinsegal", "DEFegal", 0, 10, PD},
    {":-=", zavh::moinsegalmulti, "moinsegalmulti", "DEFegalm", 0x20, 10, 0},
    {"-=", zavh::moinsegalmulti, "moinsegalmulti", "DEFegalm", 0, 10, 0},
    // Separates operands in the tree; never called.
    {",", nb, "", nullptr, 0, 20, 0},
    {"&&", zavh::et, "et", "DEF-V-C-R", 0, 30, PDR},
    {"||", zavh::ou, "ou", "DEF-V-C-R", 0, 30, PDR},
    {"&", zavh::etbin, "etbin", "DEF-C-C-R", 0, 50, PDR},
    {"|", zavh::oubin, "oubin", "DEF-V-C-R", 0, 50, PDR},
    {"&|", zavh::ouexbin, "ouexbin", "DEF-V-C-R", 0, 50, PDR},
    {"<", zavh::inferieur, "inferieur", "DEF-V-C-R", 0, 90, PDR},
    {"<=", zavh::infegal, "infegal", "DEF-V-C-R", 0, 90, PDR},
    {"==", zavh::egalite, "egalite", "DEF-V-C-R", 0, 90, PDR},
    {"!=", zavh::different, "different", "DEF-V-C-R", 0, 90, PDR},
    {">=", zavh::supegal, "supegal", "DEF-V-C-R", 0, 90, PDR},
    {">", zavh::superieur, "superieur", "DEF-V-C-R", 0, 90, PDR},
    {"+", zavh::plus, "plus", "DEF-V-C-R", 0, 100, PDR},
    {"-", zavh::moins, "moins", "DEF-V-C-R", 0, 100, PDR},
    {"$+", zavh::ajoute, "ajoute", "DEF-V-C-R", 0, 100, PDR},
    {"$-", zavh::retire, "retire", "DEF-V-C-R", 0, 100, PDR},
    {"$&", zavh::intersect, "intersect", "DEF-V-C-R", 0, 100, PDR},
    {"++", zavh::decale, "decale", "DEF-V-C-R", 0, 120, PDR},
    {"<>", zavh::rotation, "rotation", "DEF-V-C-R", 0, 120, PDR},
    {">>", zavh::shiftd, "shiftd", "DEF-V-C-R", 0, 120, PDR},
    {"<<", zavh::shiftg, "shiftg", "DEF-V-C-R", 0, 120, PDR},
    {"*", zavh::multiplie, "multiplie", "DEF-V-C-R", 0, 120, PDR},
    {"/", zavh::divise, "divise", "DEF-V-C-R", 0, 120, PDR},
    {"%", zavh::modulo, "modulo", "DEF-V-C-R", 0, 120, PDR},
    {"::", zavh::index, "index", "DEF-C-C-R", 0, 120, PDR},
    {"::", zavh::indexlv, "indexlv", "DEFindexlv", 0, 120, PDR},
    {"µ", zavh::lstredim, "lstredim", "DEF-V-C-R", 0, 120, PDR},
    {"?", zavh::lstindex, "lstindex", "DEF-C-C-R", 0, 120, PDR},
    {"??", zavh::selon3, "selon3", "DEF-V-CC-R", 0, 130, PD},
    {"^", zavh::puissance, "puissance", "DEF-V-C-R", 0, 130, PDR},
    {"µ", zavh::lstflat, "lstflat", "DEF-0-V-R", 0, 140, D},
    {"%<", zavh::lst09tri, "lst09tri", "DEF-0-V-R", 0, 140, D},
    {"%>", zavh::lst90tri, "lst90tri", "DEF-0-V-R", 0, 140, D},
    {"$<", zavh::lstaztri, "lstaztri", "DEF-0-V-R", 0, 140, D},
    {"$>", zavh::lstzatri, "lstzatri", "DEF-0-V-R", 0, 140, D},
    {"!", zavh::inverse, "inverse", "DEF-0-V-R", 0, 140, D},
    {"^", zavh::lstpremier, "lstpremier", "DEF-0-C-R", 0, 140, D},
    {"!", zavh::fact, "fact", "DEF-V-0-R", 0, 140, D},
    {"$", zavh::car2lst, "car2lst", "DEF-0-C-R", 0, 140, D},
    {"%", zavh::lstserie, "lstserie", "DEF-0-C-R", 0, 140, D},
    {"$", zavh::lst2car, "lst2car", "DEF-C-0-R", 0, 140, D},
    {"%", zavh::lstnum, "lstnum", "DEF-C-0-R", 0, 140, D},
    {"-", zavh::umoins, "umoins", "DEF-0-V-R", 0, 140, D},
    {"++", zavh::preinc, "preinc", "DEFpreinc", 0, 140, D},
    // "i++" as a statement: the postfix increment that leaves no value. It
    // stands before `postinc` so that a use wanting no result finds it first,
    // while a use wanting a value (shape bit 32) skips it.
    {"++", zavh::postinc0, "postinc0", "DEFpostinc0", 0, 140, D},
    {"++", zavh::postinc, "postinc", "DEFpostinc", 0, 140, D},
    {"--", zavh::predec, "predec", "DEFpreinc", 0, 140, D},
    // "i--" as a statement, the counterpart of "i++" above: a loop step
    // "boucle (i = 9; i >= 0; i--)" wants no value either.
    {"--", zavh::postdec0, "postdec0", "DEFpostinc0", 0, 140, D},
    {"--", zavh::postdec, "postdec", "DEFpostinc", 0, 140, D},
    {"*", zavh::starptrlv, "starptrlv", "DEFpointerlv", 0, 150, D},
    {"*", zavh::starptrrv, "starptrrv", "DEF-0-V-R", 0, 150, D},
    {"&", zavh::adresse, "adresse", "DEFadresse", 0, 150, D},
    {"@", zavh::noliste, "noliste", "DEF-0-V-R", 0, 150, D},
    {"Abs", zavh::zabs, "zabs", "DEF-0-V-R", 0, 160, D},
    {"Anagramme", zavh::anagramme, "anagramme", "DEFanagramme", 0, 160, PD},
    {"Anagrammeliste", zavh::anagrammeliste, "anagrammeliste", "DEFanagrammeliste", 0, 160, PD},
    {"Anagrammelistethread", zavh::anagrammelistethread, "anagrammelistethread", "DEFanagrammeliste", 0, 160, PD},
    {"Anp", zavh::anp, "anp", "DEF-0-VC-R", 0, 160, PDR},
    {"Assemble", zavh::assemble, "assemble", "DEF-0-CC-R", 0, 160, PDR},
    {"Associe", zavh::associe, "associe", "DEFexisteval", 0, 160, PDR},
    {"Boggle", zavh::boggle, "boggle", "DEF-0-CCC-R", 0, 160, PD},
    {"Breakpoint", zavh::breakpoint, "breakpoint", "DEF-0-CC-0", 0, 160, PD},
    {"Chaine", zavh::chaine, "chaine", "DEF-0-V-R", 0, 160, D},
    {"Change", zavh::lstchange, "lstchange", "DEF-0-VCV-R", 0, 160, PD},
    {"Changevar", zavh::lstchangevar, "lstchangevar", "DEFchangevar", 0, 160, PD},
    {"Chargerdico", zavh::chargerdico, "chargerdico", "DEF-0-C-0", 0, 160, D},
    {"Cnp", zavh::cnp, "cnp", "DEF-0-VC-R", 0, 160, PDR},
    {"Compte", zavh::compte, "compte", "DEF-0-VC-R", 0, 160, PDR},
    {"Comptelettres", zavh::comptelettres, "comptelettres", "DEFcomptelettres", 0, 160, 0},
    {"Contient", zavh::contient, "contient", "DEF-0-VC-R", 0, 160, PDR},
    {"Crash", zavh::crash, "crash", "DEF-0-C-0", 0, 160, D},
    {"Debut", zavh::gauche, "gauche", "DEF-0-VC-R", 0, 160, PDR},
    {"Debutinclus", zavh::debutinclus, "debutinclus", "DEF-0-VC-R", 0, 160, PDR},
    {"Debutmot", zavh::debutmot, "debutmot", "DEF-0-V-R", 0, 160, D},
    {"Debutnoninclus", zavh::debutnoninclus, "debutnoninclus", "DEF-0-VC-R", 0, 160, PDR},
    {"Dicoliste", zavh::dicoliste, "dicoliste", "DEFdicoliste", 0, 160, D},
    {"Dicoliste", zavh::dicolistelg, "dicolistelg", "DEFdicolistelg", 0, 160, PD},
    {"Difference", zavh::difference, "difference", "DEF-0-VC-R", 0x20, 160, PDR},
    {"Distance", zavh::distance, "distance", "DEF-0-VC-R", 0, 160, PDR},
    {"Dissocie", zavh::dissocie, "dissocie", "DEFexisteval", 0, 160, PDR},
    {"Ecrirefichier", zavh::ecrirefichier, "ecrirefichier", "DEF-0-CC-0", 0, 160, PD},
    {"Entier", zavh::entier, "entier", "DEF-0-V-R", 0, 160, D},
    {"Evalue", zavh::evalue, "evalue", "DEF-0-C-0", 0x21, 160, D},
    {"Execute", zavh::evalue, "evalue", "DEF-0-C-0", 0x01, 160, D},
    {"Existe", zavh::existe, "existe", "DEFexiste", 0, 160, D},
    {"Existe", zavh::existeval, "existeval", "DEFexisteval", 0, 160, PDR},
    {"Existefichier", zavh::existefichier, "existefichier", "DEF-0-V-R", 0, 160, D},
    {"Exp", zavh::expo, "expo", "DEF-0-V-R", 0, 160, D},
    {"Fact", zavh::stirling, "stirling", "DEF-0-V-R", 0, 160, D},
    {"Logstirling", zavh::logstirling, "logstirling", "DEF-0-V-R", 0, 160, D},
    {"Fermefichier", zavh::fermefichier, "fermefichier", "DEF-0-C-0", 0, 160, D},
    {"Fichierliste", zavh::fichierliste, "fichierliste", "DEFfichierliste", 0, 160, PD},
    {"Fin", zavh::droite, "droite", "DEF-0-VC-R", 0, 160, PDR},
    {"Flottant", zavh::flottant, "flottant", "DEF-0-V-R", 0, 160, D},
    {"Format", zavh::format, "format", "DEFnarg1ret", 0, 160, 0},
    {"Hasard", zavh::hasard, "hasard", "DEF-0-V-R", 0, 160, D},
    {"Heure", zavh::heure, "heure", "DEF-0-0-R", 0, 160, 0},
    {"Hexa", zavh::hexa, "hexa", "DEF-0-V-R", 0, 160, D},
    {"Imprime", zavh::imprime, "imprime", "DEFnarg0ret", 0, 160, 0},
    {"Inclus", zavh::inclus, "inclus", "DEF-0-VV-R", 0, 160, PDR},
    {"Inter", zavh::lstinter, "lstinter", "DEF-0-VC-R", 0, 160, PDR},
    {"Insere", zavh::lstinsere, "lstinsere", "DEF-0-VCV-R", 0, 160, PD},
    {"Joker", zavh::joker, "joker", "DEFjoker", 0, 160, 0},
    {"Lettre", zavh::lettre, "lettre", "DEF-0-V-R", 0, 160, D},
    {"Lexique", zavh::lexique, "lexique", "DEF-0-VC-R", 0, 160, PDR},
    {"Log", zavh::logn, "logn", "DEF-0-V-R", 0, 160, D},
    {"Longueur", zavh::longueur, "longueur", "DEF-0-V-R", 0, 160, D},
    {"Majus", zavh::majus, "majus", "DEF-0-V-R", 0, 160, D},
    {"Masque", zavh::masque, "masque", "DEF-0-VC-R", 0, 160, PDR},
    {"Max", zavh::zmax, "zmax", "DEFnarg1ret", 0, 160, 0},
    {"Message", zavh::message, "message", "DEFnarg0ret", 0, 160, 0},
    {"Message", zavh::message1, "message1", "DEF-0-C-0", 0, 160, D},
    {"Messagebox", zavh::messagebox, "messagebox", "DEF-0-C-0", 0, 160, D},
    {"Min", zavh::zmin, "zmin", "DEFnarg1ret", 0, 160, 0},
    {"Minus", zavh::minus, "minus", "DEF-0-V-R", 0, 160, D},
    {"Mot", zavh::mot, "mot", "DEF-0-V-R", 0, 160, D},
    {"Optionjoker", zavh::optionjoker, "optionjoker", "DEF-0-C-0", 0, 160, D},
    {"Partie", zavh::partie, "partie", "DEF-0-VCC-R", 0, 160, PD},
    {"Pause", zavh::pause, "pause", "DEFnarg0ret", 0, 160, 0},
    {"Plafond", zavh::plafond, "plafond", "DEF-0-V-R", 0, 160, D},
    {"Plancher", zavh::plancher, "plancher", "DEF-0-V-R", 0, 160, D},
    {"Poids", zavh::poids, "poids", "DEFpoids", 0, 160, PD},
    {"Premier", zavh::npremier, "npremier", "DEF-0-V-R", 0, 160, D},
    {"Racine", zavh::racine, "racine", "DEF-0-V-R", 0, 160, D},
    {"Rang", zavh::rang, "rang", "DEF-0-V-R", 0, 160, D},
    {"Retire", zavh::lstretire, "lstretire", "DEF-0-VC-R", 0, 160, PDR},
    {"Saisie", zavh::saisie, "saisie", "DEF-0-V-R", 0, 160, D},
    {"Saisiefichier", zavh::saisiefichier, "saisiefichier", "DEF-0-V-R", 0, 160, D},
    {"Schulz", zavh::schulz, "schulz", "DEF-0-V-R", 0, 160, D},
    {"Selection", zavh::selection1, "selection1", "DEF-0-C-0", 0, 160, D},
    {"Selection", zavh::selection, "selection", "DEFnarg0ret", 0, 160, 0},
    {"Separe", zavh::separe, "separe", "DEF-0-VC-R", 0, 160, PDR},
    {"Setjoker", zavh::resetjoker, "resetjoker", "DEF-0-C-0", 0, 160, D},
    {"Setjoker", zavh::setjoker, "setjoker", "DEF-0-CC-0", 0, 160, PD},
    {"Somme", zavh::somme, "somme", "DEFnarg1ret", 0, 160, 0},
    {"Tailledico", zavh::tailledico, "tailledico", "DEF-0-0-R", 0, 160, 0},
    {"Shell", zavh::Shell, "Shell", "DEF-0-CCC-0", 0, 160, PD},
    {"Tiragemot", zavh::tiragemot, "tiragemot", "DEF-0-0-R", 0, 160, 0},
    {"Tiragemot", zavh::tiragemotEx, "tiragemotEx", "DEF-0-VC-R", 0, 160, PDR},
    {"Tiragemotex", zavh::tiragemotEx, "tiragemotEx", "DEF-0-VC-R", 0, 160, PDR},
    {"Trace", zavh::trace, "trace", "DEF-0-C-0", 0, 160, D},
    {"Tracemessage", zavh::tracemessage, "tracemessage", "DEFnarg0ret", 0, 160, 0},
    {"Transpose", zavh::transpose, "transpose", "DEF-0-VCC-R", 0, 160, PD},
    {"Trialpha", zavh::atri, "atri", "DEFtris", 0, 160, PD},
    {"Trinum", zavh::ntri, "ntri", "DEFtris", 0, 160, PD},
    {"Union", zavh::lstunion, "lstunion", "DEF-0-CC-R", 0, 160, PDR},
    {"Valeur", zavh::valeur, "valeur", "DEF-0-V-R", 0, 160, D},
    {"Wait", zavh::wait, "wait", "DEFnarg0ret", 0, 160, 0},
    {"svc", zavh::svc, "svc", "DEF-0-C-0", 0, 160, D},
};

// ---- checks ----------------------------------------------------------------------

// 177 entries of the language plus the statement forms of "i++" and "i--".
static_assert(std::size(kArgdefs) == LXcatalogue::kArgdefCount);
// A fixed count, so adding or removing any row stops compilation here until this number changes
// with it.
static_assert(std::size(kEntries) == 179);

// A linear scan that compares each row's name as a string_view, so the first equal row wins and
// nullptr means no match. It is constexpr so the checks below run at compile time. name must come
// from a non-null pointer, which every caller ensures by testing argdef first.
constexpr const AXTrow* findArgdef(std::string_view name) {
    for (const AXTrow& row : kArgdefs)
        if (name == row.name) return &row;
    return nullptr;
}

// A name is unique when findArgdef, which returns the first match, gives back the row itself. A
// later duplicate gets the earlier row's address and fails. The check is quadratic in the row
// count but runs only during compilation.
constexpr bool argdefNamesUnique() {
    for (std::size_t i = 0; i < std::size(kArgdefs); ++i)
        if (findArgdef(kArgdefs[i].name) != &kArgdefs[i]) return false;
    return true;
}
static_assert(argdefNamesUnique(), "two argument definitions share a name");

// Recomputes each row's shape from its left, right and results sides and requires the listed
// value, so editing a side without its shape, or the reverse, stops the build.
constexpr bool shapesMatch() {
    for (const AXTrow& row : kArgdefs)
        if (computeShape(row.left, row.right, row.results) != row.shape) return false;
    return true;
}
static_assert(shapesMatch(), "a definition's listed shape differs from its sides");

// The variants that construction gives an entry, from its definition's counts.
constexpr std::uint8_t variantsOf(const LXrow& entry) {
    // Entries with no definition, such as "," and the "@" control rows, get no variants.
    if (entry.argdef == nullptr) return 0;
    const AXTrow* def = findArgdef(entry.argdef);
    // An unknown name yields 0 here and is reported separately by entriesMatchDefinitions. A
    // negative arity means an atLeast side, whose operand count is not fixed, so no variant
    // applies.
    if (def == nullptr || def->left.arity < 0 || def->right.arity < 0) return 0;
    // Counts the fixed operands on both sides; for example, DEF-0-VCC-R gives 0 + 3 = 3.
    int operands = def->left.arity + def->right.arity;
    std::uint8_t v = 0;
    // Two or more operands give kVarP; "Partie", with three operands and one result, ends as PD.
    if (operands > 1) v |= kVarP;
    // Any operand gives kVarD, so a one-operand definition such as DEF-0-V-R gives D alone.
    if (operands > 0) v |= kVarD;
    // kVarR needs exactly two operands and exactly one result. DEF-V-C-R (1 + 1 operands, 1
    // result) gives PDR. DEF-0-CC-0 and DEFegal, whose results sides have arity 0, stay at PD.
    if (operands == 2 && def->results.arity == 1) v |= kVarR;
    return v;
}

// Every row must name an existing definition or none, and must list exactly the variants that
// definition yields, so the variants column cannot drift from the definitions.
constexpr bool entriesMatchDefinitions() {
    for (const LXrow& row : kEntries) {
        // The name is tested before the variants because variantsOf also returns 0 for an unknown
        // name; a row listing 0 variants with a misspelled definition would otherwise pass.
        if (row.argdef != nullptr && findArgdef(row.argdef) == nullptr) return false;
        if (variantsOf(row) != row.variants) return false;
    }
    return true;
}
static_assert(entriesMatchDefinitions(), "an entry names an unknown definition or lists other variants");

}  // namespace

// Both spans view namespace-scope constexpr arrays with static storage, so they stay valid for the
// whole run and present the rows in creation order.
std::span<const AXTrow> argdefRows() { return kArgdefs; }
std::span<const LXrow> entryRows() { return kEntries; }
