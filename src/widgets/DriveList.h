#pragma once

#include <QComboBox>
#include <QStringList>
#include <functional>

// The position of the drive named by the text's first letter in a list of drive names
// ("c:", "d:" ...); -1 when no drive has that letter.
int driveIndex(const QComboBox& list, const QString& text);

// A drive list: each drive named by its letter and a colon. Its value changes only through
// setDrive, which runs the change handler before it returns, so that a failure of the
// handler reaches the code that made the change. A pick by the user is offered as chosen().
class DriveList : public QComboBox {
    Q_OBJECT
public:
    explicit DriveList(QWidget* parent = nullptr);

    // Fills the list without reporting a change; the first drive is selected.
    void setDrives(const QStringList& names);
    // The selected drive's name, such as "c:".
    QString drive() const;
    // Selects the drive named by the text's first letter ("C:\", "c:"); error 68 when there is
    // no such drive. The change handler runs when the drive is another than before.
    void setDrive(const QString& text);
    void setChangeHandler(std::function<void()> handler);

signals:
    // The user picked this drive; the list still shows the drive it had.
    void chosen(const QString& name);

private:
    void offerPick(int index);
    void showIndex(int index);

    std::function<void()> changeHandler_;
    int value_ = -1;
};
