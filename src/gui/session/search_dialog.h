#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace tallyra {

// The session's find and replace dialogs (modeless). They search downwards
// only, so there is no direction choice; the buttons emit requests the
// session carries out.
class SearchDialog : public QDialog {
    Q_OBJECT
  public:
    enum class Mode { Find, Replace };
    SearchDialog(Mode mode, QWidget* parent = nullptr);

    Mode mode() const { return mode_; }
    QString findText() const;
    void setFindText(const QString& text);
    QString replaceText() const;
    void setReplaceText(const QString& text);
    bool matchCase() const;
    void setMatchCase(bool on);
    bool wholeWord() const;
    void setWholeWord(bool on);

    QPushButton* findNextButton() const { return findNext_; }
    QPushButton* replaceButton() const { return replace_; }
    QPushButton* replaceAllButton() const { return replaceAll_; }

  signals:
    void findNextRequested();
    void replaceRequested();
    void replaceAllRequested();

  private:
    Mode mode_;
    QLineEdit* find_;
    QLineEdit* replaceWith_ = nullptr;
    QCheckBox* wholeWord_;
    QCheckBox* matchCase_;
    QPushButton* findNext_;
    QPushButton* replace_ = nullptr;
    QPushButton* replaceAll_ = nullptr;
};

} // namespace tallyra
