// The dictionary choice dialog: browsing folders, picking files in load order.
#include "choix_dico.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QDropEvent>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>

#include "aide.h"
#include "qt_names.h"

namespace qor {

namespace {

// Filters of each kind of dictionary.
std::vector<FileFilter> filtersOf(bool phonetic) {
    // Both cases of each extension are listed because matching may be case-sensitive. The phonetic
    // kind gets one filter; the alphabetic kind also gets a catch-all.
    if (phonetic) return {{u("Dico phonétique(*.por)"), {QStringLiteral("*.por"), QStringLiteral("*.POR")}}};
    return {{u("Dictionnaires (*.qor et *.txt)"),
             {QStringLiteral("*.qor"), QStringLiteral("*.txt"), QStringLiteral("*.QOR"), QStringLiteral("*.TXT")}},
            {u("Tous fichiers"), {QStringLiteral("*")}}};
}

// A list whose dragged items say which list they come from.
class FileList : public QListWidget {
public:
    // Several files can be selected and dragged at once. Drops are consumed by the dialog's event
    // filter on the viewport, so the view never inserts the dragged items itself.
    explicit FileList(const char* name) {
        setObjectName(QString::fromLatin1(name));
        setSelectionMode(QAbstractItemView::ExtendedSelection);
        setDragEnabled(true);
        setDragDropMode(QAbstractItemView::DragDrop);
        setDefaultDropAction(Qt::CopyAction);
    }

protected:
    // Only the dialog's own type is offered, so drags between the two lists carry just that type.
    QStringList mimeTypes() const override { return {QString::fromLatin1(ChoixDico::kDragMime)}; }
    QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override {
        auto* data = new QMimeData;
        // The payload is the source list's objectName; the event filter accepts a drop only when
        // it names the other list. The text part lists the file names, one per line.
        data->setData(QString::fromLatin1(ChoixDico::kDragMime), objectName().toUtf8());
        QStringList names;
        for (const QListWidgetItem* item : items) names << item->text();
        data->setText(names.join(QLatin1Char('\n')));
        return data;
    }
};

// selectedItems() comes back in selection order. Sorting lets callers treat front and back as the
// top and bottom rows and walk in reverse for removals.
std::vector<int> selectedRows(QListWidget* list) {
    std::vector<int> rows;
    for (QListWidgetItem* item : list->selectedItems()) rows.push_back(list->row(item));
    std::sort(rows.begin(), rows.end());
    return rows;
}

}  // namespace

ChoixDico::ChoixDico(bool phonetic, const QStringList& chosen, int words, QWidget* parent)
    : QDialog(parent), filters_(filtersOf(phonetic)) {
    setWindowTitle(phonetic ? u("Choix des dictionnaires phonétiques") : u("Choix des dictionnaires alphabétiques"));
    build(chosen);
    // The word count belongs to the dictionaries already loaded, so it is shown only when that
    // list is not empty.
    if (!chosen.isEmpty()) DstLabel->setText(u("Dictionnaires choisis (%1 mots)").arg(words));
}

ChoixDico::ChoixDico(const QString& caption, std::vector<FileFilter> filters, const QStringList& chosen,
                     QWidget* parent)
    : QDialog(parent), filters_(std::move(filters)) {
    setWindowTitle(caption);
    build(chosen);
    // The tool form has no word count, so the label is blanked.
    DstLabel->clear();
}

void ChoixDico::build(const QStringList& chosen) {
    setObjectName(QStringLiteral("FChoixDico"));
    auto* grid = new QGridLayout(this);
    buildLeft(grid);
    buildRight(grid);
    for (const QString& path : chosen) DstList->addItem(path);
    // The browser opens on the folder of the first chosen file, or else on the process's current
    // folder.
    QString start = chosen.isEmpty() ? QDir::currentPath() : QFileInfo(chosen.constFirst()).absolutePath();
    setFolder(start);
    resize(860, 460);
}

void ChoixDico::buildLeft(QGridLayout* grid) {
    grid->addWidget(new QLabel(u("Répertoire en cours")), 0, 0);
    // Each entry's data holds the path that setFolder receives when the entry is picked.
    DriveComboBox1 = named(new QComboBox, "DriveComboBox1");
    DriveComboBox1->addItem(QStringLiteral("/"), QStringLiteral("/"));
    DriveComboBox1->addItem(QDir::homePath(), QDir::homePath());
    grid->addWidget(DriveComboBox1, 1, 0);
    folders_ = new QFileSystemModel(this);
    folders_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    // The model lists only folders, without "." and "..", from the root. Loading happens in the
    // background, so an index asked for too early may not yet exist.
    folders_->setRootPath(QStringLiteral("/"));
    // The folder tree loads in the background: show the current folder once it is there.
    connect(folders_, &QFileSystemModel::directoryLoaded, this, [this](const QString& loaded) {
        // This is a prefix test: any loaded folder on the way to folder_ triggers another attempt
        // to select and centre it.
        if (!folder_.startsWith(loaded)) return;
        QModelIndex index = folders_->index(folder_);
        DirectoryListBox->setCurrentIndex(index);
        DirectoryListBox->scrollTo(index, QAbstractItemView::PositionAtCenter);
    });
    DirectoryListBox = named(new QTreeView, "DirectoryListBox");
    DirectoryListBox->setModel(folders_);
    // Only the name column is kept visible.
    for (int c = 1; c < folders_->columnCount(); ++c) DirectoryListBox->hideColumn(c);
    DirectoryListBox->setHeaderHidden(true);
    grid->addWidget(DirectoryListBox, 2, 0, 3, 1);
    grid->addWidget(new QLabel(u("Fichiers du répertoire")), 0, 1);
    SrcList = new FileList("SrcList");
    // Drag events reach the list's viewport, not the list, so the filter is installed there; the
    // same is done for DstList.
    SrcList->viewport()->installEventFilter(this);
    grid->addWidget(SrcList, 1, 1, 3, 1);
    fcbDicoFilter = named(new QComboBox, "fcbDicoFilter");
    for (const FileFilter& f : filters_) fcbDicoFilter->addItem(f.label);
    grid->addWidget(fcbDicoFilter, 4, 1);
    connect(DriveComboBox1, &QComboBox::activated, this,
            [this](int i) { setFolder(DriveComboBox1->itemData(i).toString()); });
    connect(DirectoryListBox, &QTreeView::clicked, this,
            [this](const QModelIndex& index) { setFolder(folders_->filePath(index)); });
    connect(fcbDicoFilter, &QComboBox::currentIndexChanged, this, &ChoixDico::refreshFiles);
    // A double click selects the item first, so include() adds the clicked file.
    connect(SrcList, &QListWidget::itemDoubleClicked, this, &ChoixDico::include);
    connect(SrcList, &QListWidget::itemSelectionChanged, this, &ChoixDico::refreshButtons);
}

void ChoixDico::buildRight(QGridLayout* grid) {
    auto* middle = new QVBoxLayout;
    IncludeBtn = named(new QPushButton(u(">")), "IncludeBtn");
    IncludeBtn->setToolTip(u("Ajout du fichier choisi à la liste des dictionnaires"));
    IncAllBtn = named(new QPushButton(u(">>")), "IncAllBtn");
    IncAllBtn->setToolTip(u("Ajout de tous les fichiers à la liste des dictionnaires"));
    ExcludeBtn = named(new QPushButton(u("<")), "ExcludeBtn");
    ExcludeBtn->setToolTip(u("Retrait du dictionnaire choisi de la liste des dictionnaires"));
    ExAllBtn = named(new QPushButton(u("<<")), "ExAllBtn");
    ExAllBtn->setToolTip(u("Effacement de la liste des dictionnaires"));
    middle->addStretch(1);
    for (QPushButton* b : {IncludeBtn, IncAllBtn, ExcludeBtn, ExAllBtn}) {
        b->setFixedWidth(44);
        middle->addWidget(b);
    }
    middle->addStretch(1);
    grid->addLayout(middle, 1, 2, 3, 1);
    DstLabel = named(new QLabel(u("Dictionnaires choisis")), "DstLabel");
    grid->addWidget(DstLabel, 0, 3);
    DstList = new FileList("DstList");
    DstList->viewport()->installEventFilter(this);
    grid->addWidget(DstList, 1, 3, 3, 1);
    auto* moves = new QHBoxLayout;
    sbUp = named(new QToolButton, "sbUp");
    sbUp->setArrowType(Qt::UpArrow);
    sbUp->setToolTip(u("Déplacer le dictionnaire sélectionné vers le haut de la liste"));
    sbDown = named(new QToolButton, "sbDown");
    sbDown->setArrowType(Qt::DownArrow);
    sbDown->setToolTip(u("Déplacer le dictionnaire sélectionné vers le bas de la liste"));
    moves->addWidget(sbUp);
    moves->addWidget(sbDown);
    moves->addStretch(1);
    grid->addLayout(moves, 4, 3);
    buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    bHelpDico = named(buttons_->addButton(u("Aide"), QDialogButtonBox::HelpRole), "bHelpDico");
    grid->addWidget(buttons_, 5, 0, 1, 4);
    // Column 2 holds the move buttons and does not stretch; the chosen list grows fastest.
    grid->setColumnStretch(0, 2);
    grid->setColumnStretch(1, 2);
    grid->setColumnStretch(3, 3);
    grid->setRowStretch(2, 1);
    connect(IncludeBtn, &QPushButton::clicked, this, &ChoixDico::include);
    connect(IncAllBtn, &QPushButton::clicked, this, &ChoixDico::includeAll);
    connect(ExcludeBtn, &QPushButton::clicked, this, &ChoixDico::exclude);
    connect(ExAllBtn, &QPushButton::clicked, this, &ChoixDico::excludeAll);
    connect(sbUp, &QToolButton::clicked, this, &ChoixDico::moveUp);
    connect(sbDown, &QToolButton::clicked, this, &ChoixDico::moveDown);
    connect(DstList, &QListWidget::itemDoubleClicked, this, &ChoixDico::exclude);
    connect(DstList, &QListWidget::itemSelectionChanged, this, &ChoixDico::refreshButtons);
    connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(bHelpDico, &QPushButton::clicked, this,
            [this] { showHelp(this, QStringLiteral("_Chargement de dictionnaire")); });
}

// The order of DstList is the load order the caller receives.
QStringList ChoixDico::chosenFiles() const {
    QStringList files;
    for (int i = 0; i < DstList->count(); ++i) files << DstList->item(i)->text();
    return files;
}

void ChoixDico::setFolder(const QString& path) {
    // An absolute path is stored so the model lookup and the prefix test on loaded folders compare
    // paths of the same form.
    folder_ = QDir(path).absolutePath();
    QModelIndex index = folders_->index(folder_);
    DirectoryListBox->setCurrentIndex(index);
    DirectoryListBox->scrollTo(index, QAbstractItemView::PositionAtCenter);
    refreshFiles();
}

void ChoixDico::refreshFiles() {
    SrcList->clear();
    // With no filters, nothing is listed, but the buttons are still refreshed.
    if (filters_.empty()) return refreshButtons();
    // The combo index is clamped into the filter range; for example, -1 with no current item
    // becomes 0.
    const FileFilter& f = filters_[std::size_t(std::clamp(fcbDicoFilter->currentIndex(), 0, int(filters_.size()) - 1))];
    // The list holds plain files only, sorted by name without regard to case.
    SrcList->addItems(QDir(folder_).entryList(f.patterns, QDir::Files, QDir::Name | QDir::IgnoreCase));
    refreshButtons();
}

void ChoixDico::refreshButtons() {
    IncludeBtn->setEnabled(SrcList->count() > 0);
    IncAllBtn->setEnabled(SrcList->count() > 0);
    bool any = DstList->count() > 0;
    ExcludeBtn->setEnabled(any);
    ExAllBtn->setEnabled(any);
    // OK is enabled only when at least one dictionary is chosen.
    buttons_->button(QDialogButtonBox::Ok)->setEnabled(any);
    std::vector<int> rows = selectedRows(DstList);
    // The move arrows depend on the sorted selection of DstList and stay disabled when nothing is
    // selected.
    sbUp->setEnabled(!rows.empty() && rows.back() > 0);
    sbDown->setEnabled(!rows.empty() && rows.front() < DstList->count() - 1);
}

// Files dragged from the other list are added (onto DstList) or removed
// (onto SrcList) as the buttons ">" and "<" would; a list refuses its own
// items and every other drag.
bool ChoixDico::eventFilter(QObject* watched, QEvent* event) {
    bool onSrc = watched == SrcList->viewport();
    // Only the two list viewports are handled; every other object and event goes to the base
    // filter.
    if (!onSrc && watched != DstList->viewport()) return QDialog::eventFilter(watched, event);
    QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return QDialog::eventFilter(watched, event);
    auto* drop = static_cast<QDropEvent*>(event);
    QByteArray from = drop->mimeData()->data(QString::fromLatin1(kDragMime));
    QListWidget* other = onSrc ? DstList : SrcList;
    // A drag within the same list, or from outside the dialog, carries no name matching the other
    // list and is refused.
    if (from != other->objectName().toUtf8()) {
        drop->ignore();
        return true;
    }
    // A copy action keeps the source view from deleting its own items after the drop.
    drop->setDropAction(Qt::CopyAction);
    drop->accept();
    // include() and exclude() act on the source list's selection, which is what was dragged.
    if (type == QEvent::Drop) onSrc ? exclude() : include();
    return true;
}

void ChoixDico::addPath(const QString& path) {
    // An exact match skips duplicates, so adding the same file twice leaves one entry.
    if (DstList->findItems(path, Qt::MatchExactly).isEmpty()) DstList->addItem(path);
}

void ChoixDico::include() {
    std::vector<int> rows = selectedRows(SrcList);
    // Rows are taken from the bottom of the selection upward, each joined to folder_. Several
    // files therefore land in DstList in reverse of their order in SrcList.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) addPath(QDir(folder_).filePath(SrcList->item(*it)->text()));
    refreshButtons();
}

void ChoixDico::includeAll() {
    for (int i = 0; i < SrcList->count(); ++i) addPath(QDir(folder_).filePath(SrcList->item(i)->text()));
    refreshButtons();
}

void ChoixDico::exclude() {
    std::vector<int> rows = selectedRows(DstList);
    // Removing from the highest row down keeps the lower row numbers valid. takeItem hands over
    // ownership, hence the delete.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) delete DstList->takeItem(*it);
    refreshButtons();
}

void ChoixDico::excludeAll() {
    DstList->clear();
    refreshButtons();
}

void ChoixDico::moveUp() {
    std::vector<int> rows = selectedRows(DstList);
    if (rows.empty() || rows.front() == 0) return;
    // Rows go in ascending order, each swapping with the item above. For example, selected rows 2
    // and 3 move to 1 and 2 as a block. The selection is then set again on the new rows.
    for (int r : rows) DstList->insertItem(r - 1, DstList->takeItem(r));
    for (int r : rows) DstList->item(r - 1)->setSelected(true);
    refreshButtons();
}

void ChoixDico::moveDown() {
    std::vector<int> rows = selectedRows(DstList);
    if (rows.empty() || rows.back() == DstList->count() - 1) return;
    // Rows go from the bottom up so each lands below its neighbour. With 5 items and rows 2 and 3
    // selected, 3 goes to 4 first and then 2 goes to 3.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) DstList->insertItem(*it + 1, DstList->takeItem(*it));
    for (int r : rows) DstList->item(r + 1)->setSelected(true);
    refreshButtons();
}

}  // namespace qor
