// The dictionary choice dialog FChoixDico: a folder view, the files of the
// chosen folder under the kind's filter, and the ordered list of chosen
// dictionaries (the load order) with its word count.
#pragma once

#include <QDialog>
#include <QStringList>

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

class ChoixDico : public QDialog {
    Q_OBJECT
public:
    // `chosen`: the loaded dictionaries when they are of this kind, with their
    // word count; empty otherwise.
    ChoixDico(bool phonetic, const QStringList& chosen, int words, QWidget* parent = nullptr);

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

private:
    void buildLeft(QGridLayout* grid);
    void buildRight(QGridLayout* grid);
    void refreshFiles();
    void refreshButtons();
    void addPath(const QString& path);

    bool phonetic_;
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
