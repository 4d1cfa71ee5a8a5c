// The catalogue's run-time handlers as the front end sees them. Handlers run on
// a script thread of the runtime; the front end only stores them in entries.
#pragma once

#include "script/values/token.h"

using LXHandler = ZAVhandler;

// Handler of every entry whose operation is not built yet, and of the two
// entries that have none ("," and "__filtre"): ends the run with the engine's
// internal error (a standard exception) naming the entry.
[[noreturn]] void handlerNotBuilt(ZAVThread& thread, stack* operands, listevar* variables, const LXOperateurBase& self);

// Built handlers are declared below, one line each, grouped by the runtime
// file that defines them, and named in their catalogue row.

// The shape every handler has, for declaring them one line per family.
using LXHandlerFunction = void(ZAVThread& thread, stack* operands, listevar* variables, const LXOperateurBase& self);

namespace zavh {

// runtime/statements_control.cpp: the conditional jump and the reading loops.
LXHandlerFunction if_, liredico, liredicoex, razcell, lirefic, razdcb, lirelst, razlst;
// runtime/statements_calls.cpp: user functions, `thread` functions.
LXHandlerFunction userfct, liaison, return_, Tuserfct, Tliaison, Treturn;
// runtime/statements_assign.cpp: array elements, assignments, increments.
LXHandlerFunction adrtab, argtab, affecte, egalmulti, plusegal, moinsegal, plusegalmulti, moinsegalmulti;
LXHandlerFunction preinc, predec, postinc, postdec, postinc0, postdec0;
// runtime/statements_host.cpp: waits and the statements that talk to the host.
LXHandlerFunction wait, pause, breakpoint, saisie, saisiefichier, messagebox, message, message1, tracemessage, imprime;
// runtime/format.cpp: formatting and the selection list.
LXHandlerFunction format, selection, selection1;
// runtime/svc.cpp: supervisor calls.
LXHandlerFunction svc;
// runtime/operators_arithmetic.cpp: "+" "-" "*" "/" "%" "^", prefix "-", factorial "!".
LXHandlerFunction plus, moins, multiplie, divise, modulo, puissance, umoins, fact;
// runtime/operators_comparison.cpp: comparisons, logic, bit operators, "??".
LXHandlerFunction egalite, different, inferieur, superieur, infegal, supegal, et, ou, inverse, etbin, oubin, ouexbin;
LXHandlerFunction selon3;
// runtime/operators_letterset.cpp: letter sets "$+" "$-" "$&" and the letter shift "++".
LXHandlerFunction ajoute, retire, intersect, decale;
// runtime/operators_shift.cpp: ">>" "<<" "<>".
LXHandlerFunction shiftd, shiftg, rotation;
// runtime/operators_list.cpp: list building, access, regrouping, conversions, sorting prefixes.
LXHandlerFunction lstoper, index, lstindex, lstredim, lstflat, lstserie, lstnum, car2lst, lst2car, lstpremier;
LXHandlerFunction lst09tri, lst90tri, lstaztri, lstzatri;
// runtime/operators_pointer.cpp: "::" as a target, "*", "&", "@".
LXHandlerFunction indexlv, starptrrv, starptrlv, adresse, noliste;
// runtime/operators_variants.cpp: the list variants (distribution, outer product, reduction).
LXHandlerFunction lstdistrib, lstprdext, lstreduc;
// runtime/builtins_text.cpp: conversions and text functions.
LXHandlerFunction chaine, entier, flottant, hexa, longueur, minus, majus, gauche, droite, partie, debutinclus;
LXHandlerFunction debutnoninclus, transpose, rang, lettre, separe, assemble, heure;
// runtime/builtins_numbers.cpp: number functions.
LXHandlerFunction zabs, plafond, plancher, racine, logn, expo, stirling, logstirling, anp, cnp, npremier, hasard;
LXHandlerFunction somme, zmin, zmax;
// runtime/builtins_lists.cpp: list functions.
LXHandlerFunction lstinter, lstunion, compte, lstretire, lstinsere, lstchange, lstchangevar;
// runtime/builtins_vars.cpp: variables and arrays.
LXHandlerFunction existe, existeval, associe, dissocie, ntri, atri, trace;
// runtime/builtins_eval.cpp: evaluation of text at run time, Crash.
LXHandlerFunction evalue, crash;
// runtime/builtins_search.cpp: multi-word anagrams and Boggle.
LXHandlerFunction anagramme, anagrammeliste, anagrammelistethread, boggle;
// runtime/builtins_files.cpp: files and other programs.
LXHandlerFunction fichierliste, existefichier, ecrirefichier, fermefichier, Shell;
// runtime/builtins_dico.cpp: dictionary tests, lists, random words, Chargerdico.
LXHandlerFunction mot, debutmot, tailledico, tiragemot, tiragemotEx, dicoliste, dicolistelg, chargerdico;
// runtime/builtins_letters.cpp: letters, masks and jokers, letter values.
LXHandlerFunction inclus, contient, masque, optionjoker, joker, resetjoker, setjoker, lexique, difference;
LXHandlerFunction distance, valeur, poids, schulz, comptelettres;

}  // namespace zavh
