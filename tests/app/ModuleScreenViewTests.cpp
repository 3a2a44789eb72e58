/*
 * Drives a virtual module over its device path with raw command bytes and checks the pixels that
 * the view paints. Each test starts the module first, opens a raw line to it, writes a page image,
 * then sends the command that displays it, checking the 0x5E answer before going on. Where the
 * view is open while the screen changes, GrabWhen pumps events until the change is painted; a view
 * opened later is grabbed at once.
 */
#include "app/CModuleScreenView.h"
#include "tests/support/ModuleTestSupport.h"

#include <QApplication>
#include <QImage>

namespace
{
using namespace module_test;

class ModuleScreenViewTest : public ::testing::Test
{
protected:
    // Lets queued calls run until the view shows what check wants, at most a
    // generous while.
    template <typename Check> static QImage GrabWhen(QWidget& view, Check check)
    {
        // On a timeout the last grab is returned all the same, so the caller's own pixel checks do
        // the failing.
        const auto deadline = Clock::now() + kAnswerBound;
        QImage shot = view.grab().toImage();
        while (!check(shot) && Clock::now() < deadline)
        {
            QApplication::processEvents(QEventLoop::AllEvents, 20);
            shot = view.grab().toImage();
        }
        return shot;
    }

    static bool IsLight(const QImage& shot, int x, int y) { return qGray(shot.pixel(x, y)) > 200; }
    static bool IsDark(const QImage& shot, int x, int y) { return qGray(shot.pixel(x, y)) < 60; }
};

TEST_F(ModuleScreenViewTest, FollowsDisplayAndClear)
{
    CVirtualModule module;
    ASSERT_TRUE(module.Start());
    // Declared after the module, so the view is destroyed before the module it refers to.
    CModuleScreenView view(module);
    view.show();
    EXPECT_EQ(view.windowTitle(), "Virtual module screen");
    EXPECT_EQ(view.size(), QSize(512, 256));

    // A dark screen at first.
    QImage shot = view.grab().toImage();
    ASSERT_EQ(shot.size(), QSize(512, 256));
    EXPECT_TRUE(IsDark(shot, 0, 0));
    EXPECT_TRUE(IsDark(shot, 511, 255));

    // Byte 133 bit 2 is pixel (5, 10), byte 1023 bit 7 is (127, 63).
    OledPageImage image{};
    // Eight rows share a band of 128 bytes: 133 = 1 * 128 + 5 gives column 5, and row 1 * 8 + 2 =
    // 10.
    image[133] = 0x04;
    image[1023] = 0x80;
    CRawLine line(module.DevicePath());
    ASSERT_TRUE(line.IsOpen());
    ASSERT_EQ(line.AnswerTo(WriteFrame(0x00, 0x21, image)), Bytes{0x5E});
    ASSERT_EQ(line.AnswerTo({0x06, 0x00, 0x21}), Bytes{0x5E});
    shot = GrabWhen(view, [](const QImage& s) { return IsLight(s, 21, 41); });
    struct Case
    {
        const char* name;
        int x, y;
        bool bLight;
    };
    // At four view pixels to a module pixel, (5, 10) covers x 20-23 and y 40-43; the dark probes
    // lie just outside.
    const Case cases[] = {
        {"(5, 10) top-left", 20, 40, true}, {"(5, 10) bottom-right", 23, 43, true},
        {"(4, 10)", 19, 41, false},         {"(6, 10)", 24, 41, false},
        {"(5, 9)", 21, 39, false},          {"(5, 11)", 21, 44, false},
        {"(127, 63)", 511, 255, true},      {"(0, 0)", 0, 0, false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.bLight ? IsLight(shot, c.x, c.y) : IsDark(shot, c.x, c.y), true) << c.name;
    }

    ASSERT_EQ(line.AnswerTo({0xFC}), Bytes{0x5E});
    shot = GrabWhen(view, [](const QImage& s) { return IsDark(s, 21, 41); });
    EXPECT_TRUE(IsDark(shot, 21, 41));
    EXPECT_TRUE(IsDark(shot, 511, 255));
}

TEST_F(ModuleScreenViewTest, ShowsTheScreenAsItIsWhenOpenedAndLetsGoWhenClosed)
{
    CVirtualModule module;
    ASSERT_TRUE(module.Start());
    OledPageImage image{};
    image[0] = 0x01; // pixel (0, 0)
    CRawLine line(module.DevicePath());
    ASSERT_TRUE(line.IsOpen());
    ASSERT_EQ(line.AnswerTo(WriteFrame(0x00, 0x01, image)), Bytes{0x5E});
    ASSERT_EQ(line.AnswerTo({0x06, 0x00, 0x01}), Bytes{0x5E});
    {
        CModuleScreenView view(module, 2);
        EXPECT_EQ(view.size(), QSize(256, 128));
        // No waiting here: the first grab has to show it already.
        const QImage shot = view.grab().toImage();
        EXPECT_TRUE(IsLight(shot, 1, 1));
        EXPECT_TRUE(IsDark(shot, 2, 1));
    }
    // With the view gone the module goes on answering, and nothing reaches it.
    EXPECT_EQ(line.AnswerTo({0xFC}), Bytes{0x5E});
    QApplication::processEvents();
}

} // namespace
