// Every message box of the desktop program in one table: its objectName, its
// icon, its buttons and its French text, shown verbatim.
#pragma once

#include <QMessageBox>
#include <QString>

class QWidget;

namespace qor {

enum class Msg {
    echecInterface,       // engine refused the interface version
    erreurLancement,      // start-up failure, offers factory settings
    passageMinuscules,    // dictionary holds lower case
    passageMajuscules,    // dictionary holds capitals only
    interruptionUrgence,  // first close attempt while running
    confirmerFermeture,   // second close attempt while running
    scriptModifie,        // closing with a modified script
    usine,                // factory settings
    aucunDictionnaire,    // search without a dictionary
    logiqueInvalide,      // Expert logic refused
    remplacerFichier,     // save over an existing file
    caractereRefuse,      // a field holds a character CP1252 lacks
    rechercheRefusee,     // the engine refused a search
    moteurOccupe,         // the engine is busy with another search
    ecritureImpossible,   // a file could not be written
    ouvertureFichier,     // a word list could not be opened (tools)
    allocationFichier,    // a word list too large for memory (tools)
    dicoSansNom,          // no dictionary file named (tools)
    dicoCree,             // the dictionary file was written (tools)
    qorCree,              // the compressed dictionary was written (tools)
    echecQor,             // the compressed dictionary was not written (tools)
    sortieManquante,      // a comparison without any output file (tools)
    comparaisonIncomplete,  // a comparison without its two lists (tools)
    lignesNonEcrites,     // compared lines CP1252 cannot hold (tools)
    moteur,               // a box the engine asks for (kind 10)
    ouvertureScript,      // a script file could not be read
    entierInvalide,       // go to line: not a whole number
    caractereScript,      // a script line holds a character CP1252 lacks
    reponseCaractere,     // an answer to a script holds a character CP1252 lacks
    reponseTropLongue,    // an answer to a script does not fit its buffer
    valeurHorsLimites,    // an option's number outside its range
    adresseInvalide,      // the definition site is not a web address
    phonemeIncomplet,     // a phonetic symbol left empty
    echecConnexion,       // the version page could not be read
    versionAncienne,      // a newer version exists
};

// Shows the box of `id` (texts with %1... filled from `args`) and returns the
// button pressed.
QMessageBox::StandardButton showMessage(QWidget* parent, Msg id, const QStringList& args = {});
// The objectName and the filled text of a box, for tests and logs.
QString messageName(Msg id);
QString messageText(Msg id, const QStringList& args = {});

// A box of the engine: text, title, icon (ZavBoxIcon), buttons (ZavBoxButtons).
QMessageBox::StandardButton showEngineMessage(QWidget* parent, const QString& text, const QString& title, int icon,
                                              int buttons);

}  // namespace qor
