#include "GpioLevels.h"

#include "platform/port/gpio/GpioPort.h"
#include "platform/port/gpio/LibgpiodCalls.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

const QString SimRoot = QStringLiteral("/sys/kernel/config/gpio-sim");

// A simulated GPIO chip of the kernel's gpio-sim module, made through configfs for one
// test and taken down after it. Its sysfs side shows what the output lines are driven to
// and pulls the input lines.
class GpioSimChip {
public:
    // Without the configfs directory or root, SetUp skips each test instead of failing it.
    static bool available() { return QFileInfo(SimRoot).isDir() && ::geteuid() == 0; }

    // The process id in the name gives each test process its own device directory.
    GpioSimChip() : device_(QStringLiteral("%1/velkor-%2").arg(SimRoot).arg(::getpid()))
    {
        EXPECT_TRUE(QDir().mkdir(device_));
        EXPECT_TRUE(QDir().mkdir(bank()));
        write(bank() + QStringLiteral("/num_lines"), "32");
        // The line count must be written before the device goes live; 32 lines leave room for
        // offsets 3, 4 and 5.
        write(device_ + QStringLiteral("/live"), "1");
        chipName_ = read(bank() + QStringLiteral("/chip_name"));
        lines_ = QStringLiteral("/sys/devices/platform/%1/%2").arg(read(device_ + QStringLiteral("/dev_name")), chipName_);
    }
    ~GpioSimChip()
    {
        // The device goes down before its directories are removed, and the bank before the device,
        // because rmdir refuses a non-empty directory.
        write(device_ + QStringLiteral("/live"), "0");
        QDir().rmdir(bank());
        QDir().rmdir(device_);
    }
    GpioSimChip(const GpioSimChip&) = delete;
    GpioSimChip& operator=(const GpioSimChip&) = delete;

    const QString& chipName() const { return chipName_; }
    // The physical level the line is driven to.
    bool high(unsigned offset) const { return read(lineAttribute(offset, "value")) == QStringLiteral("1"); }
    void pull(unsigned offset, bool up) { write(lineAttribute(offset, "pull"), up ? "pull-up" : "pull-down"); }

private:
    QString bank() const { return device_ + QStringLiteral("/bank0"); }
    QString lineAttribute(unsigned offset, const char* name) const
    {
        return QStringLiteral("%1/sim_gpio%2/%3").arg(lines_).arg(offset).arg(QLatin1String(name));
    }
    static void write(const QString& path, const QByteArray& text)
    {
        QFile file(path);
        // ASSERT_TRUE here returns only from write, so a failed open still lets the caller go on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        file.write(text);
    }
    static QString read(const QString& path)
    {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        // Trimming drops the trailing newline, so a driven line reads as exactly "1".
        return QString::fromLatin1(file.readAll()).trimmed();
    }

    QString device_;
    QString chipName_;
    QString lines_;
};

class GpioSimTest : public ::testing::TestWithParam<GpioLevels> {
protected:
    void SetUp() override
    {
        if (!GpioSimChip::available())
            GTEST_SKIP() << "no simulated GPIO chips here: they need the gpio-sim kernel module "
                            "(sudo modprobe gpio-sim), configfs at /sys/kernel/config, and root";
    }
};

TEST_P(GpioSimTest, KeysSwitchesPttAndReadsRealLinesAtTheirActiveLevels)
{
    const GpioLevels levels = GetParam();
    GpioSimChip chip;
    // An active-low key rests high when up: keyActiveLow true gives a key-up level of 1.
    const bool keyUpLevel = levels.keyActiveLow;
    const bool pttActiveLow = levels.keyActiveLow; // PTT wired as the key is
    const bool pttOffLevel = pttActiveLow;
    GpioPort port(GpioWiring{chip.chipName(), 3, 5, levels.keyActiveLow, levels.inputActiveLow, 4u, pttActiveLow},
                  std::make_unique<LibgpiodCalls>(), [](const QString& line) { ADD_FAILURE() << line.toStdString(); });
    EXPECT_EQ(chip.high(3), keyUpLevel) << "the key line starts up";
    EXPECT_EQ(chip.high(4), pttOffLevel) << "PTT starts off";
    port.Out32(888, 3);
    EXPECT_EQ(chip.high(3), !keyUpLevel);
    EXPECT_EQ(chip.high(4), !pttOffLevel);
    port.Out32(888, 2);
    EXPECT_EQ(chip.high(3), keyUpLevel);
    EXPECT_EQ(chip.high(4), !pttOffLevel);
    port.Out32(888, 0);
    EXPECT_EQ(chip.high(4), pttOffLevel);

    chip.pull(5, !levels.inputActiveLow);
    EXPECT_EQ(port.Inp32(889), 64);
    chip.pull(5, levels.inputActiveLow);
    EXPECT_EQ(port.Inp32(889), 0);
}

// The two cases cover every line active high and every line active low.
INSTANTIATE_TEST_SUITE_P(ActiveLevels, GpioSimTest,
                         ::testing::Values(GpioLevels{false, false}, GpioLevels{true, true}), gpioLevelsName);

} // namespace
