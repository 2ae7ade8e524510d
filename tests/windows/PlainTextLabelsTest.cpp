#include "platform/files/DiskFolderAccess.h"
#include "platform/files/DriveMap.h"
#include "widgets/ColourLabel.h"
#include "windows/ErrorWindow.h"
#include "windows/MainWindow.h"
#include "windows/SelectionWindow.h"

#include <QAccessible>
#include <QApplication>
#include <gtest/gtest.h>


namespace {

// What a label shows as text, markup resolved: what a screen reader reads of it.
QString shownText(ColourLabel* label)
{
    QAccessibleInterface* shown = QAccessible::queryAccessibleInterface(label);
    return shown ? shown->text(QAccessible::Name) : QString();
}

// Labels show file names, folders and lines of files, which may look like markup.
TEST(PlainTextLabels, EveryLabelShowsItsTextAsItIs)
{
    DiskFolderAccess folders{DriveMap()};
    MainWindow main;
    ErrorWindow error;
    SelectionWindow selection{folders};
    const QString name = QStringLiteral("<h1>big.txt");

    int labels = 0;
    for (QWidget* window : {static_cast<QWidget*>(&main), static_cast<QWidget*>(&error),
                            static_cast<QWidget*>(&selection)}) {
        for (ColourLabel* label : window->findChildren<ColourLabel*>()) {
            label->setText(name);
            EXPECT_EQ(shownText(label), name) << qPrintable(label->objectName());
            ++labels;
        }
    }
    EXPECT_GT(labels, 0);
}

} // namespace
