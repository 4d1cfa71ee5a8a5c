// The dictionary choice dialog FChoixDico: a folder view, the files of the
// chosen folder under the kind's filter, and the ordered list of chosen
// dictionaries (the load order) with its word count.
#pragma once

#include <QDialog>
#include <QStringList>
#include <vector>

class QComboBox;
class QDialogButtonBox;
class QFileSystemModel;
class QGridLayout;
class QLabel;
class QListWidget;
class QPushButton;
class QToolButton;
class QTreeView;

namespace qor {

// One choice of the filter box: its caption and the file patterns it shows.
struct FileFilter {
    QString label;
    QStringList patterns;
};

// Files move between the two lists with the buttons, by double click, or by
// dragging them from one list onto the other.
class ChoixDico : public QDialog {
    Q_OBJECT
public:
    // `chosen`: the loaded dictionaries when they are of this kind, with their
    // word count; empty otherwise.
    ChoixDico(bool phonetic, const QStringList& chosen, int words, QWidget* parent = nullptr);
    // The same dialog choosing other files (the word lists of the tools): its
    // caption, its filters, the files already chosen, and no label.
    ChoixDico(const QString& caption, std::vector<FileFilter> filters, const QStringList& chosen,
              QWidget* parent = nullptr);

    QStringList chosenFiles() const;
    // Shows the files of this folder.
    void setFolder(const QString& path);
    QString folder() const { return folder_; }

    void include();
    void includeAll();
    void exclude();
    void excludeAll();
    void moveUp();
    void moveDown();

    // Type of the files dragged from one list to the other; the data holds
    // the objectName of the list they come from.
    static constexpr const char* kDragMime = "application/x-qor-fichiers";

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build(const QStringList& chosen);
    void buildLeft(QGridLayout* grid);
    void buildRight(QGridLayout* grid);
    void refreshFiles();
    void refreshButtons();
    void addPath(const QString& path);

    std::vector<FileFilter> filters_;
    QString folder_;
    QComboBox* DriveComboBox1 = nullptr;
    QTreeView* DirectoryListBox = nullptr;
    QFileSystemModel* folders_ = nullptr;
    QListWidget* SrcList = nullptr;
    QComboBox* fcbDicoFilter = nullptr;
    QListWidget* DstList = nullptr;
    QLabel* DstLabel = nullptr;
    QPushButton *IncludeBtn = nullptr, *IncAllBtn = nullptr, *ExcludeBtn = nullptr, *ExAllBtn = nullptr;
    QToolButton *sbUp = nullptr, *sbDown = nullptr;
    QPushButton* bHelpDico = nullptr;
    QDialogButtonBox* buttons_ = nullptr;
};

}  // namespace qor
