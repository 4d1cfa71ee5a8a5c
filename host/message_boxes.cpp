// The table of the program's message boxes and the function that shows them.
#include "message_boxes.h"

#include <QApplication>
#include <array>

namespace qor {

namespace {

using Buttons = QMessageBox::StandardButtons;
// The button sets used by the table below. A box shows exactly the standard buttons of its row.
constexpr Buttons kOk = QMessageBox::Ok;
constexpr Buttons kYesNo = QMessageBox::Yes | QMessageBox::No;
constexpr Buttons kYesNoCancel = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;

// One row of the message table. find matches on id, and name becomes both the box's object name
// and the result of messageName. The text keeps its %1, %2… placeholders for fill.
struct MessageDef {
    Msg id;
    const char* name;
    QMessageBox::Icon icon;
    Buttons buttons;
    const char* text;  // UTF-8
};

// Rows are searched in order and the first match wins, so a repeated id never reaches its later
// row. Any Msg value with no row here falls back to the last row (versionAncienne), because of
// find.
constexpr std::array kMessages{
    MessageDef{Msg::echecInterface, "msgEchecInterface", QMessageBox::Critical, kOk,
               "QOR:: échec à la création de l'interface ZAV version %1"},
    MessageDef{Msg::erreurLancement, "msgErreurLancement", QMessageBox::Critical, kYesNoCancel,
               "Une erreur grave est intervenue lors du lancement de QOR, qui va se terminer automatiquement. Si le "
               "problème persiste, vous pouvez choisir de remettre QOR dans les paramètres d'origine, tels qu'ils "
               "étaient lors de la première installation. Désirez-vous effectuer cette opération?"},
    MessageDef{Msg::passageMinuscules, "msgPassageMinuscules", QMessageBox::Warning, kOk,
               "Le dictionnaire chargé contient des lettres minuscules. QOR passe automatiquement en mode de support "
               "des minuscules et accentués. Ceci implique que les lettres minuscules et MAJUSCULES sont désormais "
               "différentes : tenez en compte pour tout ce que vous entrerez dans les champs de saisie de QOR : prenez "
               "soin de bien saisir vos jeux de lettres en minuscules ou majuscules selon la nature de vos "
               "recherches. "},
    MessageDef{Msg::passageMajuscules, "msgPassageMajuscules", QMessageBox::Warning, kOk,
               "Le dictionnaire chargé ne contient que des lettres majuscules. QOR passe en mode majuscules "
               "automatiques. Désormais tout ce que vous taperez dans les champs de saisie QOR sera automatiquement "
               "traité comme si vous aviez tout tapé en MAJUSCULES, comme le sont les mots de votre dictionnaire."},
    MessageDef{Msg::interruptionUrgence, "msgInterruptionUrgence", QMessageBox::Warning, kOk,
               "Un processus QOR est encore au travail en ce moment, une demande d'interruption d'urgence est "
               "transmise. Veuillez effectuer une seconde tentative de fermeture de QOR dans quelques instants."},
    MessageDef{Msg::confirmerFermeture, "msgConfirmerFermeture", QMessageBox::Warning, kYesNoCancel,
               "Attention! Un processus QOR est encore au travail en ce moment, l'interrompre brutalement peut "
               "provoquer un plantage du programme. Confirmez vous votre souhait de terminer immédiatement QOR?"},
    MessageDef{Msg::scriptModifie, "msgScriptModifie", QMessageBox::Question, kYesNoCancel,
               "Le script ZAV en cours a été modifié. Voulez-vous l'enregistrer ?"},
    MessageDef{Msg::usine, "msgUsine", QMessageBox::Question, kYesNo,
               "Confirmez-vous la réinitialisation de l'ensemble des paramètres de QOR, qui reprendront leur valeur au "
               "1er démarrage de QOR ? Si oui, QOR se fermera automatiquement. Relancez ensuite QOR qui aura repris "
               "ses paramètres d'origine"},
    MessageDef{Msg::aucunDictionnaire, "msgAucunDictionnaire", QMessageBox::Warning, kOk,
               "Attention! Aucun dictionnaire QOR ( Scrabble.qor par exemple) n'est actuellement chargé. Aucune "
               "fonction ne peut s'exécuter correctement. Un écran va vous être présenté, qui vous permettra de "
               "préciser quels dictionnaires il faut utiliser, et où ils se trouvent."},
    MessageDef{Msg::logiqueInvalide, "msgLogiqueInvalide", QMessageBox::Critical, kOk,
               "Logique de filtre invalide : utilisez les chiffres 1 à 6 pour représenter les filtres 1 à 6, des "
               "parenthèses ( ) et des opérateurs 'et' et 'ou'. Exemples: \n1 ou 2\n(1 ou 2) et 3\n1 ou (2 et 3)\n"
               "etc..."},
    MessageDef{Msg::remplacerFichier, "msgRemplacerFichier", QMessageBox::Question, kYesNoCancel,
               "Le fichier %1 existe déjà. Voulez-vous le remplacer?"},
    MessageDef{Msg::caractereRefuse, "msgCaractereRefuse", QMessageBox::Warning, kOk,
               "Le caractère « %1 » ne fait pas partie des lettres que QOR sait traiter : la recherche n'est pas "
               "lancée."},
    MessageDef{Msg::rechercheRefusee, "msgRechercheRefusee", QMessageBox::Warning, kOk,
               "La recherche n'a pas pu être lancée (code %1)."},
    MessageDef{Msg::moteurOccupe, "msgMoteurOccupe", QMessageBox::Warning, kOk,
               "Le moteur QOR est occupé par une autre recherche : attendez qu'elle se termine ou interrompez-la."},
    MessageDef{Msg::ecritureImpossible, "msgEcritureImpossible", QMessageBox::Critical, kOk,
               "Impossible d'écrire le fichier %1."},
    MessageDef{Msg::ouvertureFichier, "msgOuvertureFichier", QMessageBox::Critical, kOk,
               "Impossible d'ouvrir le fichier %1"},
    MessageDef{Msg::allocationFichier, "msgAllocationFichier", QMessageBox::Critical, kOk,
               "Erreur fatale d'allocation mémoire. Fichier trop grand."},
    MessageDef{Msg::dicoSansNom, "msgDicoSansNom", QMessageBox::Critical, kOk,
               "Veuillez spécifier un fichier dictionnaire à créer"},
    MessageDef{Msg::dicoCree, "msgDicoCree", QMessageBox::Information, kOk, "Dictionnaire créé : %1"},
    MessageDef{Msg::qorCree, "msgQorCree", QMessageBox::Information, kOk, "Fichier qor créé"},
    MessageDef{Msg::echecQor, "msgEchecQor", QMessageBox::Critical, kOk, "Echec à la création du fichier qor"},
    MessageDef{Msg::sortieManquante, "msgSortieManquante", QMessageBox::Critical, kOk,
               "Veuillez spécifier au moins un des 3 fichiers TXT à créer"},
    MessageDef{Msg::comparaisonIncomplete, "msgComparaisonIncomplete", QMessageBox::Critical, kOk,
               "Veuillez spécifier les deux fichiers à comparer (Fichier 1 et Fichier 2)"},
    MessageDef{Msg::lignesNonEcrites, "msgLignesNonEcrites", QMessageBox::Warning, kOk,
               "%1 ligne(s) contiennent un caractère qu'un fichier de mots QOR ne peut pas contenir : elles n'ont "
               "pas été écrites."},
    MessageDef{Msg::moteur, "msgMoteur", QMessageBox::Information, kOk, "%1"},
    MessageDef{Msg::ouvertureScript, "msgOuvertureScript", QMessageBox::Critical, kOk,
               "Impossible d'ouvrir le script ZAV : %1"},
    MessageDef{Msg::entierInvalide, "msgEntierInvalide", QMessageBox::Critical, kOk,
               "'%1' n'est pas une valeur entière correcte"},
    MessageDef{Msg::caractereScript, "msgCaractereScript", QMessageBox::Warning, kOk,
               "Ligne %1 : le caractère « %2 » ne fait pas partie des lettres que QOR sait traiter : le script "
               "n'est pas lancé."},
    MessageDef{Msg::reponseCaractere, "msgReponseCaractere", QMessageBox::Warning, kOk,
               "Le caractère « %1 » ne peut pas être transmis au script : modifiez la réponse."},
    MessageDef{Msg::reponseTropLongue, "msgReponseTropLongue", QMessageBox::Warning, kOk,
               "La réponse est trop longue : le script en reçoit au plus %1 caractères."},
    MessageDef{Msg::valeurHorsLimites, "msgValeurHorsLimites", QMessageBox::Critical, kOk,
               "La valeur %1 du champ « %2 » n'est pas acceptée : elle doit être comprise entre %3 et %4. Aucune "
               "option n'a été modifiée."},
    MessageDef{Msg::adresseInvalide, "msgAdresseInvalide", QMessageBox::Critical, kOk,
               "« %1 » n'est pas une adresse de site internet : elle doit commencer par http:// ou https://. Aucune "
               "option n'a été modifiée."},
    MessageDef{Msg::phonemeIncomplet, "msgPhonemeIncomplet", QMessageBox::Warning, kOk,
               "Aucun symbole valide n'est choisi pour le phonème n° %1 (« %2 ») : chaque phonème doit avoir son "
               "symbole."},
    MessageDef{Msg::echecConnexion, "msgEchecConnexion", QMessageBox::Critical, kOk,
               "Echec de connexion à Internet. Veuillez essayer une nouvelle fois svp."},
    MessageDef{Msg::versionAncienne, "msgVersionAncienne", QMessageBox::Information, kOk,
               "Votre version d'QOR n'est pas la dernière disponible. Pour obtenir gratuitement la dernière version, "
               "cliquez sur le menu 'Nouvelle version disponible!', choisissez le bouton 'télécharger la nouvelle "
               "version de QOR...' enregistrez et lancez l'exécutable QORSetup."},
};

// A linear scan on every call. Lookup never fails: an unmatched id gets the last row instead of an
// error.
const MessageDef& find(Msg id) {
    for (const MessageDef& m : kMessages)
        if (m.id == id) return m;
    return kMessages.back();
}

// Each QString::arg call replaces the lowest-numbered %N still in the string, so the arguments
// fill %1, %2… in order. For valeurHorsLimites with {"7","Taille","1","5"}, the result reads "La
// valeur 7 du champ « Taille » … entre 1 et 5". With fewer arguments than placeholders, the
// unfilled %N stay visible in the text.
QString fill(const char* text, const QStringList& args) {
    QString s = QString::fromUtf8(text);
    for (const QString& a : args) s = s.arg(a);
    return s;
}

// Shared by both show functions. It blocks until the box closes, then turns the clicked button
// back into a StandardButton. When no standard button is reported (NoButton), it returns Cancel,
// so callers only ever see a button the box could offer, or Cancel.
QMessageBox::StandardButton run(QMessageBox& box) {
    // ApplicationModal blocks input to every window of the program, not only to the parent. This
    // also holds when parent is null.
    box.setWindowModality(Qt::ApplicationModal);
    // The return value of exec() is not used. The answer is read from clickedButton() instead,
    // which maps back to a StandardButton through the box.
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    QMessageBox::StandardButton pressed = box.standardButton(clicked);
    return pressed == QMessageBox::NoButton ? QMessageBox::Cancel : pressed;
}

}  // namespace

// Gives the row's name as a QString, e.g. "msgUsine" for Msg::usine. This is the same string
// showMessage sets as the box's object name.
QString messageName(Msg id) { return QString::fromLatin1(find(id).name); }
// Builds the filled text the same way showMessage does, but shows no box. For example,
// Msg::dicoCree with {"mots.txt"} gives "Dictionnaire créé : mots.txt".
QString messageText(Msg id, const QStringList& args) { return fill(find(id).text, args); }

QMessageBox::StandardButton showMessage(QWidget* parent, Msg id, const QStringList& args) {
    const MessageDef& m = find(id);
    // The title is always the application display name that main sets, never text from the table.
    // The icon and buttons come straight from the row.
    QMessageBox box(m.icon, QApplication::applicationDisplayName(), fill(m.text, args), m.buttons, parent);
    // Each box carries its row name as object name, so boxes built from different rows can be told
    // apart by name even when their text is the same.
    box.setObjectName(QString::fromLatin1(m.name));
    return run(box);
}

// Builds a box from codes instead of a table row. Icon 0 to 3 maps to NoIcon, Information,
// Critical or Question, and any other value gives NoIcon. Buttons 1 gives Yes/No/Cancel, and any
// other value gives Ok alone. For example, icon 2 with buttons 0 is a Critical box with a single
// Ok.
QMessageBox::StandardButton showEngineMessage(QWidget* parent, const QString& text, const QString& title, int icon,
                                              int buttons) {
    static constexpr QMessageBox::Icon kIcons[] = {QMessageBox::NoIcon, QMessageBox::Information, QMessageBox::Critical,
                                                   QMessageBox::Question};
    // The range check keeps the index inside kIcons: a negative value or 4 and above gives NoIcon
    // instead of reading past the array.
    QMessageBox::Icon i = icon >= 0 && icon < 4 ? kIcons[icon] : QMessageBox::NoIcon;
    // Unlike showMessage, the caller supplies both the title and the full text, and no %N filling
    // is done.
    QMessageBox box(i, title, text, buttons == 1 ? kYesNoCancel : kOk, parent);
    // Every box built here shares the object name of the Msg::moteur row, "msgMoteur", whatever
    // its text or title.
    box.setObjectName(messageName(Msg::moteur));
    // Like showMessage, the box is application-modal, and closing it without a standard button
    // reports Cancel.
    return run(box);
}

}  // namespace qor
