// The word built-ins from several script threads at once (run under the
// sanitizers): Chargerdico while other threads read the dictionary, whose
// replaced one lives until its last reader is done; masks and jokers, which
// each thread keeps apart, and letter values changed while others read them.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "script/runtime/script_harness.h"
#include "script/runtime/small_dico.h"

namespace {

// A thread reads the dictionary in loops (the words of a loop stay those of
// the dictionary it started on) while the main program loads dictionaries
// one after the other: no word is read from a freed dictionary.
TEST(DicoThreads, LoadingWhileOtherThreadsRead) {
    smalldico::Folder folder("dico_threads");
    std::string mainFile = folder.write("mots.txt", {"ANE", "ARBRE", "CHAT", "CHATEAU", "EAU", "MAI", "ZOO"});
    std::string otherFile = folder.write("autres.txt", {"BETE", "ZEBRE", "ZEBU"});
    std::unique_ptr<dico> words = smalldico::load(mainFile);
    ASSERT_TRUE(words->isOK);
    std::string source =
        "%lecteur(tours) thread\n"
        "    n = 0\n"
        "    boucle (i = 0; i < tours; i++)\n"
        "        liredico (m)\n"
        "            si (Mot(m) + Debutmot(m) >= 0)\n"
        "                n++\n"
        "            finsi\n"
        "        finliredico\n"
        "        Dicoliste(l)\n"
        "        x = Tiragemot(3, 5)\n"
        "    finboucle\n"
        "retour(n)\n"
        "r = lecteur(400)\n"
        "s = lecteur(400)\n"
        "boucle (j = 0; j < 200; j++)\n"
        "    si (j % 2 == 0)\n"
        "        Chargerdico(\"" +
        otherFile +
        "\")\n"
        "    sinon\n"
        "        Chargerdico(\"" +
        mainFile +
        "\")\n"
        "    finsi\n"
        "finboucle\n"
        "Wait(r, s)\n"
        "Message(\"lus %d\", Entier(r > 0) + Entier(s > 0))";
    harness::Outcome o = harness::run(source, words.get());
    EXPECT_EQ(o.state, 3) << harness::shown(o);
    ASSERT_FALSE(o.logs.empty());
    EXPECT_EQ(o.logs.back(), "lus 2") << harness::shown(o);
    EXPECT_EQ(std::count_if(o.logs.begin(), o.logs.end(),
                            [](const std::string& line) { return line.starts_with("Dictionnaire "); }),
              200);
}

TEST(DicoThreads, MasksAndValuesFromSeveralThreads) {
    smalldico::Folder folder("letters_threads");
    std::unique_ptr<dico> words = smalldico::load(folder.write("mots.txt", {"CHATEAU", "MAIN"}));
    ASSERT_TRUE(words->isOK);
    std::string ones;
    for (int i = 0; i < 26; ++i) ones += i == 0 ? "1" : ", 1";
    std::string source =
        "%motif(tours) thread\n"
        "    faux = 0\n"
        "    boucle (i = 0; i < tours; i++)\n"
        "        si (Masque(\"CHATEAU\", \"CH*1E+2\") == 0)\n"
        "            faux++\n"
        "        finsi\n"
        "        a, b = Joker(\"*1\", \"+2\")\n"
        "        si (a != \"AT\" || b != \"AU\")\n"
        "            faux++\n"
        "        finsi\n"
        "        v = Valeur(\"AZ\")\n"
        "        si (v != 2 && v != 11)\n"
        "            faux++\n"
        "        finsi\n"
        "    finboucle\n"
        "retour(faux)\n"
        "r = motif(300)\n"
        "s = motif(300)\n"
        "boucle (j = 0; j < 300; j++)\n"
        "    si (j % 2 == 0)\n"
        "        Poids(1, 3, 3, 2, 1, 4, 2, 4, 1, 8, 10, 1, 2, 1, 1, 3, 8, 1, 1, 1, 1, 4, 10, 10, 10, 10)\n"
        "    sinon\n"
        "        Poids(" +
        ones +
        ")\n"
        "    finsi\n"
        "    x = Masque(\"MAIN\", \"MA*1\")\n"
        "    c = Joker(\"*1\")\n"
        "    si (c != \"IN\")\n"
        "        Message(\"capture %s\", c)\n"
        "    finsi\n"
        "finboucle\n"
        "Wait(r, s)\n"
        "Message(\"erreurs %d %d\", r, s)";
    harness::Outcome o = harness::run(source, words.get());
    EXPECT_EQ(o.state, 3) << harness::shown(o);
    EXPECT_EQ(o.logs, std::vector<std::string>{"erreurs 0 0"}) << harness::shown(o);
}

}  // namespace
