#include <QApplication>

// The targets that build widgets need an application, on Qt's offscreen platform so that no
// display is used. It lives for the whole run.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* application = new QApplication(*argc, *argv);
    (void)application;
    return 0;
}
