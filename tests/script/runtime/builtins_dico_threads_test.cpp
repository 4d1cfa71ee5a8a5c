// Chargerdico while other script threads read the dictionary: the dictionary
// replaced lives until its last reader is done (run under the sanitizers).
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

}  // namespace
