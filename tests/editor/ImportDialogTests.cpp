#include "canvas/CanvasPage.h"
#include "editor/CImportPictureDialog.h"
#include "editor/PageQImage.h"
#include "readers/PictureReader.h"
#include "tests/editor/CPageUnderTest.h"
#include "tests/editor/CWindowUnderTest.h"
#include "tests/support/TestFiles.h"
#include "tone/PicturePipeline.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QUrl>
#include <bit>
#include <functional>
#include <gtest/gtest.h>

// The import dialog and its road into the canvas, on pictures made by
// ImageMagick and python3 (tests/data/import/make_import_pictures.sh).
namespace
{
QString Picture(const char* name)
{
    return QString::fromStdString(TestDataPath(std::string("import/") + name).string());
}

// The frame as the readers decode it, to run the import's steps on.
CGreyPicture Decoded(const char* name, std::int32_t frame = 0)
{
    CPictureReader reader;
    CPictureFrame decoded;
    EXPECT_TRUE(reader.Open(TestDataPath(std::string("import/") + name)));
    EXPECT_TRUE(reader.ReadFrame(frame, &decoded));
    return decoded.picture;
}

// The canvas's cells as a page: white cells lit.
OledPageImage CellBits(const CCanvas& canvas)
{
    OledPageImage bits{};
    for (std::int32_t y = 0; y < kPageRows; ++y)
    {
        for (std::int32_t x = 0; x < kPageColumns; ++x)
        {
            bits.SetLit(x, y, canvas.SampleCell(x, y) == kWhite);
        }
    }
    return bits;
}

std::size_t LitCount(const OledPageImage& page)
{
    std::size_t count = 0;
    for (const std::uint8_t byte : page)
    {
        count += std::size_t(std::popcount(byte));
    }
    return count;
}

// No import settings kept (in the test program's own settings folder).
void ForgetImportSettings()
{
    QSettings(QStringLiteral("glyphora"), QStringLiteral("glyphora")).clear();
}

class ImportDialogTest : public ::testing::Test
{
protected:
    void SetUp() override { ForgetImportSettings(); }
};

using ImportSettings = std::vector<std::pair<const char*, CPictureSettings>>;

ImportSettings SomeSettings()
{
    ImportSettings list;
    const auto add = [&list](const char* name, auto change)
    {
        CPictureSettings settings;
        change(settings);
        list.emplace_back(name, settings);
    };
    add("defaults", [](CPictureSettings&) {});
    add("cover", [](CPictureSettings& s) { s.fit = EFit::Cover; });
    add("stretch nearest",
        [](CPictureSettings& s)
        {
            s.fit = EFit::Stretch;
            s.filter = EFilter::Nearest;
        });
    add("none moved on black",
        [](CPictureSettings& s)
        {
            s.fit = EFit::None;
            s.offsetX = -20;
            s.offsetY = 7;
            s.background = EBackground::Black;
        });
    add("turned and flipped",
        [](CPictureSettings& s)
        {
            s.rotation = ERotation::Clockwise90;
            s.flip = EFlip::Horizontal;
        });
    add("tone",
        [](CPictureSettings& s)
        {
            s.brightness = 30;
            s.contrast = -40;
        });
    add("threshold", [](CPictureSettings& s) { s.threshold = 100; });
    add("floyd-steinberg serpentine",
        [](CPictureSettings& s)
        {
            s.dither = EDither::FloydSteinberg;
            s.bSerpentine = true;
        });
    add("atkinson at 90",
        [](CPictureSettings& s)
        {
            s.dither = EDither::Atkinson;
            s.threshold = 90;
        });
    add("bayer8 inverted",
        [](CPictureSettings& s)
        {
            s.dither = EDither::Bayer8;
            s.bInvert = true;
        });
    return list;
}
} // namespace

TEST_F(ImportDialogTest, PreviewFollowsEveryOptionAndShowsItInTheModulesColours)
{
    CImportPictureDialog dialog;
    CPictureProblem problem;
    ASSERT_TRUE(dialog.OpenFile(Picture("quadrants.png"), &problem)) << PictureProblemText(problem);
    const CGreyPicture picture = Decoded("quadrants.png");
    for (const auto& [name, settings] : SomeSettings())
    {
        SCOPED_TRACE(name);
        dialog.SetSettings(settings);
        EXPECT_EQ(dialog.Settings(), settings);
        EXPECT_EQ(dialog.Page(), RenderPage(picture, settings));
        const QImage preview = dialog.PreviewImage();
        ASSERT_EQ(preview.size(), QSize(384, 192));
        for (std::int32_t y = 0; y < kPageRows; y += 7)
        {
            for (std::int32_t x = 0; x < kPageColumns; x += 5)
            {
                const bool bLit = dialog.Page().Lit(x, y);
                ASSERT_EQ(preview.pixel(3 * x + 1, 3 * y + 1),
                          bLit ? kModuleLitColour : kModuleDarkColour)
                    << x << ", " << y;
            }
        }
    }
    // The defaults by the rules: the white quadrant lit, the other three dark.
    dialog.SetSettings(CPictureSettings());
    EXPECT_TRUE(dialog.Page().Lit(32, 16));
    EXPECT_FALSE(dialog.Page().Lit(96, 16));
    EXPECT_FALSE(dialog.Page().Lit(32, 48));
    EXPECT_FALSE(dialog.Page().Lit(96, 48));
}

// A PNG of 16 bits a sample with a transparent colour (its top right
// quadrant): unscaled at (32, 16) over white at 128, the top half and the
// background lit, the bottom half (grey 128, red 77) dark, as in the CLI.
TEST_F(ImportDialogTest, PreviewShowsTheTransparentColourOfA16BitPng)
{
    CImportPictureDialog dialog;
    CPictureProblem problem;
    ASSERT_TRUE(dialog.OpenFile(Picture("keyed16-rgb.png"), &problem))
        << PictureProblemText(problem);
    CPictureSettings settings;
    settings.fit = EFit::None;
    settings.threshold = 128;
    dialog.SetSettings(settings);
    for (std::int32_t y = 0; y < kPageRows; ++y)
    {
        for (std::int32_t x = 0; x < kPageColumns; ++x)
        {
            const bool bLit = x < 32 || x >= 96 || y < 32 || y >= 48;
            ASSERT_EQ(dialog.Page().Lit(x, y), bLit) << x << ", " << y;
        }
    }
}

// Before any settings are stored, a picture of the page's size is taken as
// it is, with the threshold (a 128 x 64 BMP gives OPEN's page); any other
// size is dithered, so that a photo of middle tones is recognisable; Restore
// Defaults gives the same. A grey (99) 256 x 128 picture lights about 99 in
// 255 of its pixels.
TEST_F(ImportDialogTest, FirstSettingsDependOnThePicturesSize)
{
    CTempFolder folder;
    const struct
    {
        const char* name;
        QSize size;
        EDither dither;
    } cases[] = {
        {"page.png", QSize(kPageColumns, kPageRows), EDither::None},
        {"photo.png", QSize(256, 128), EDither::FloydSteinberg},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        QImage grey(c.size, QImage::Format_RGB32);
        grey.fill(QColor(99, 99, 99));
        const QString path = QString::fromStdString((folder.Path() / c.name).string());
        ASSERT_TRUE(grey.save(path));
        CImportPictureDialog dialog;
        CPictureProblem problem;
        ASSERT_TRUE(dialog.OpenFile(path, &problem)) << PictureProblemText(problem);
        EXPECT_EQ(dialog.Settings().dither, c.dither);
        EXPECT_FALSE(dialog.Settings().threshold.has_value());
        if (c.dither == EDither::None)
        {
            EXPECT_EQ(LitCount(dialog.Page()), 0) << "99 lies below the threshold of 200";
        }
        else
        {
            const double share = double(LitCount(dialog.Page())) / kPagePixelCount;
            EXPECT_GT(share, 0.3);
            EXPECT_LT(share, 0.5);
        }
        dialog.SetSettings(CPictureSettings());
        for (QPushButton* pButton : dialog.findChildren<QPushButton*>())
        {
            if (pButton->text().remove('&') == "Restore Defaults")
            {
                pButton->click();
            }
        }
        EXPECT_EQ(dialog.Settings().dither, c.dither);
    }
}

TEST_F(ImportDialogTest, FrameChooserShowsEachFrameOfAnAnimation)
{
    CImportPictureDialog dialog;
    CPictureProblem problem;
    ASSERT_TRUE(dialog.OpenFile(Picture("anim-3frames.gif"), &problem));
    EXPECT_EQ(dialog.FrameCount(), 3);
    dialog.SetSettings(CPictureSettings()); // the threshold: the grey square lies dark
    for (const std::int32_t frame : {1, 2, 0, 2})
    {
        dialog.SetFrame(frame);
        EXPECT_EQ(dialog.Page(), RenderPage(Decoded("anim-3frames.gif", frame), dialog.Settings()))
            << frame;
    }
    // Frame 1's grey square lies dark in the middle of the contained page.
    dialog.SetFrame(1);
    EXPECT_FALSE(dialog.Page().Lit(64, 32));
    dialog.SetFrame(0);
    EXPECT_EQ(LitCount(dialog.Page()), kPagePixelCount);
}

namespace
{
// A TIFF file of two 8 x 8 grey pages: the first white, the second's pixels
// said to lie beyond the file's end.
std::vector<std::uint8_t> TiffWithADamagedSecondPage()
{
    // The header (the first page's entries follow its pixels), the pixels.
    std::vector<std::uint8_t> bytes = {'I', 'I', 42, 0, 8 + 64, 0, 0, 0};
    bytes.resize(8 + 64, 255);
    const auto put = [&bytes](std::uint32_t value, std::size_t count)
    {
        for (std::size_t i = 0; i < count; ++i)
        {
            bytes.push_back(std::uint8_t(value >> (8 * i)));
        }
    };
    const std::uint32_t ifdSize = 2 + 8 * 12 + 4;
    for (const std::uint32_t pixels : {8u, 100000u}) // where each page's pixels lie
    {
        const auto next = std::uint32_t(bytes.size()) + ifdSize;
        put(8, 2);
        for (const auto& [tag, value] : {std::pair<std::uint32_t, std::uint32_t>{256, 8},
                                         {257, 8},
                                         {258, 8},
                                         {259, 1},
                                         {262, 1},
                                         {273, pixels},
                                         {278, 8},
                                         {279, 64}})
        {
            put(tag, 2);
            put(4, 2); // LONG
            put(1, 4);
            put(value, 4);
        }
        put(pixels == 8 ? next : 0, 4);
    }
    return bytes;
}
} // namespace

// A frame that cannot be decoded leaves nothing to put into the canvas: no
// preview, OK disabled, until a frame that can is chosen.
TEST_F(ImportDialogTest, AFrameThatCannotBeDecodedDisablesOk)
{
    CTempFolder folder;
    WriteBytes(folder / "pages.tiff", TiffWithADamagedSecondPage());
    CImportPictureDialog dialog;
    CPictureProblem problem;
    ASSERT_TRUE(dialog.OpenFile(QString::fromStdString((folder / "pages.tiff").string()), &problem))
        << PictureProblemText(problem);
    ASSERT_EQ(dialog.FrameCount(), 2);
    QPushButton* pOk = dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
    EXPECT_EQ(LitCount(dialog.Page()), kPagePixelCount);
    EXPECT_TRUE(pOk->isEnabled());
    dialog.SetFrame(1);
    EXPECT_FALSE(pOk->isEnabled());
    EXPECT_EQ(LitCount(dialog.Page()), 0u);
    dialog.SetFrame(0);
    EXPECT_TRUE(pOk->isEnabled());
    EXPECT_EQ(LitCount(dialog.Page()), kPagePixelCount);
}

TEST_F(ImportDialogTest, RemembersTheSettingsOfTheLastOk)
{
    CPictureSettings chosen;
    chosen.fit = EFit::Cover;
    chosen.offsetX = 3;
    chosen.offsetY = -2;
    chosen.filter = EFilter::Nearest;
    chosen.background = EBackground::Black;
    chosen.rotation = ERotation::Clockwise270;
    chosen.flip = EFlip::Both;
    chosen.brightness = -10;
    chosen.contrast = 25;
    chosen.threshold = 140;
    chosen.dither = EDither::JarvisJudiceNinke;
    chosen.bSerpentine = true;
    chosen.bInvert = true;
    {
        CImportPictureDialog dialog;
        EXPECT_EQ(dialog.Settings(), CPictureSettings());
        dialog.SetSettings(chosen);
        dialog.accept();
    }
    {
        CImportPictureDialog dialog;
        EXPECT_EQ(dialog.Settings(), chosen);
        CPictureSettings other;
        other.dither = EDither::Stucki;
        dialog.SetSettings(other);
        dialog.reject(); // Cancel keeps nothing
    }
    CImportPictureDialog dialog;
    EXPECT_EQ(dialog.Settings(), chosen);
    EXPECT_EQ(CImportPictureDialog::StoredSettings(), chosen);
}

namespace
{
class ImportPageTest : public ImportDialogTest
{
protected:
    void SetUp() override
    {
        ImportDialogTest::SetUp();
        ASSERT_TRUE(m_page.m_bModuleStarted);
        m_page.Start();
    }

    // The dialog's answer: OK with these settings, keeping the preview.
    void AnswerOk(const CPictureSettings& settings)
    {
        m_page.m_platform.m_onDialog = [this, settings](QDialog& shown)
        {
            auto& dialog = dynamic_cast<CImportPictureDialog&>(shown);
            dialog.SetSettings(settings);
            m_previewed = dialog.Page();
            m_frameCount = dialog.FrameCount();
            return true;
        };
    }

    CPageUnderTest m_page;
    OledPageImage m_previewed{};
    std::int32_t m_frameCount = 0;
};
} // namespace

TEST_F(ImportPageTest, OkPutsExactlyThePreviewedBitsIntoTheCells)
{
    for (const auto& [name, settings] : SomeSettings())
    {
        SCOPED_TRACE(name);
        m_page.Page().OnClear();
        m_page.m_platform.m_files.push_back(Picture("quadrants.png"));
        AnswerOk(settings);
        m_page.Page().OnImportPicture();
        EXPECT_EQ(CellBits(m_page.Page().Canvas()), m_previewed);
        // As the command-line tool and a burn pack them.
        OledPageImage image;
        PackPageImage(m_page.Page().Canvas(), image);
        for (std::int32_t y = 0; y < kPageRows; ++y)
        {
            for (std::int32_t x = 0; x < kPageColumns; ++x)
            {
                ASSERT_EQ(image.Lit(x, y), m_previewed.Lit(x, y));
            }
        }
    }
    EXPECT_EQ(m_page.m_platform.m_openFilters.front().left(9), "Pictures|");
}

TEST_F(ImportPageTest, CancelOrARefusedPictureLeavesTheCanvasAsItWas)
{
    m_page.Press(0, 0);
    m_page.Release(0, 0);
    const auto before = m_page.BlackCells();
    ASSERT_FALSE(before.empty());

    m_page.m_platform.m_files.push_back(Picture("quadrants.png"));
    m_page.Page().OnImportPicture(); // no answer: cancelled
    EXPECT_EQ(m_page.m_platform.m_dialogsRun, 1);
    EXPECT_EQ(m_page.BlackCells(), before);

    m_page.Page().OnImportPicture(); // no file chosen
    EXPECT_EQ(m_page.m_platform.m_dialogsRun, 1);

    CTempFolder folder;
    std::vector<std::uint8_t> half = ReadBytes(TestDataPath("import/quadrants.png"));
    half.resize(half.size() / 2);
    WriteBytes(folder / "half.png", half);
    const struct
    {
        QString file;
        QString message;
    } refused[] = {
        {QString::fromStdString((folder / "half.png").string()),
         "half.png: This file is not a picture that can be imported."},
        {Picture("header-100000x100000.png"),
         "header-100000x100000.png: The picture is too large."},
        {QString::fromStdString((folder / "missing.png").string()),
         "missing.png cannot be read: No such file or directory"},
    };
    for (const auto& c : refused)
    {
        m_page.m_platform.m_messages.clear();
        m_page.m_platform.m_files.push_back(c.file);
        AnswerOk(CPictureSettings());
        m_page.Page().OnImportPicture();
        EXPECT_EQ(m_page.m_platform.MessageTexts(), std::vector<QString>{c.message});
        EXPECT_EQ(m_page.m_platform.m_dialogsRun, 1); // no dialog for it
        EXPECT_EQ(m_page.BlackCells(), before);
    }
}

namespace
{
// The main window with no import settings kept; its import dialogs answer
// OK, noting what they showed.
class MainWindowImportTest : public CWindowUnderTest
{
protected:
    void SetUp() override
    {
        ForgetImportSettings();
        CWindowUnderTest::SetUp();
        m_platform.m_onDialog = [this](QDialog& shown)
        {
            auto& dialog = dynamic_cast<CImportPictureDialog&>(shown);
            m_frameCounts.push_back(dialog.FrameCount());
            m_previewed = dialog.Page();
            return true;
        };
    }

    std::vector<std::int32_t> m_frameCounts;
    OledPageImage m_previewed{};
};
} // namespace

// File > Open of a picture that OPEN does not take offers the import: No
// leaves the canvas as it was, Yes opens the import dialog on it.
TEST_F(MainWindowImportTest, OpenOfAnotherPictureOffersTheImport)
{
    for (const MessageAnswer answer : {MessageAnswer::No, MessageAnswer::Yes})
    {
        m_platform.m_messages.clear();
        m_platform.m_answers.push_back(answer);
        m_platform.m_files.push_back(Picture("quadrants.png"));
        m_pDialog->Page()->OnFileOpen();
        ASSERT_EQ(m_platform.m_messages.size(), 1u);
        EXPECT_EQ(m_platform.m_messages[0].text,
                  "quadrants.png is not a 128 x 64 picture of 24-bit BMP. Import it instead?");
        EXPECT_EQ(m_platform.m_messages[0].buttons, MessageButtons::YesNo);
        EXPECT_EQ(m_frameCounts.size(), answer == MessageAnswer::Yes ? 1u : 0u);
    }
    // The imported picture is a new one: Save asks, rather than writing over
    // a file opened or saved before.
    EXPECT_TRUE(m_pDialog->Page()->PictureFile().isEmpty());
}

TEST_F(MainWindowImportTest, DroppingAPictureFileOpensTheDialogWithIt)
{
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(Picture("anim-3frames.gif"))});
    QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(m_pDialog.get(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(m_pDialog.get(), &drop);
    QCoreApplication::processEvents();
    EXPECT_EQ(m_frameCounts, std::vector<std::int32_t>{3});
    EXPECT_EQ(CellBits(m_pDialog->Page()->Canvas()), m_previewed);

    QMimeData text;
    text.setText(QStringLiteral("words"));
    QDragEnterEvent other(QPoint(100, 100), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    other.setAccepted(false);
    QCoreApplication::sendEvent(m_pDialog.get(), &other);
    EXPECT_FALSE(other.isAccepted());
}

TEST_F(MainWindowImportTest, CtrlVPastesAPictureIntoTheDialog)
{
    QImage image(200, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = 0; y < 50; ++y)
    {
        for (int x = 0; x < 100; ++x)
        {
            image.setPixel(x, y, qRgb(0, 0, 0));
        }
    }
    QGuiApplication::clipboard()->setImage(image);
    // Ctrl+V pressed in the shown window, as the desktop sends it.
    m_pDialog->show();
    QApplication::setActiveWindow(m_pDialog.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_pDialog.get()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(m_frameCounts, std::vector<std::int32_t>{1});
    // 200 x 100 contained: 128 x 64, the black quarter at the top left.
    const OledPageImage cells = CellBits(m_pDialog->Page()->Canvas());
    EXPECT_EQ(cells, m_previewed);
    EXPECT_FALSE(cells.Lit(10, 10));
    EXPECT_TRUE(cells.Lit(100, 10));
    EXPECT_TRUE(cells.Lit(10, 50));
}

// An import's OK is one step of the picture's history, whichever way the
// picture came: Undo gives back exactly the cells before it, Redo the import.
TEST_F(MainWindowImportTest, AnImportIsOneStepThatUndoTakesBack)
{
    CPictureEditor& editor = m_pDialog->Page()->Editor();
    // A drawing of two pen strokes (one cell each) before the import.
    m_pointer.ClickCell(3, 3);
    m_pointer.ClickCell(10, 5);
    const std::set<std::pair<int, int>> drawn = {{3, 3}, {10, 5}};
    ASSERT_EQ(BlackCells(), drawn);

    const std::pair<const char*, std::function<void()>> roads[] = {
        {"File > Import picture",
         [&]
         {
             m_platform.m_files.push_back(Picture("quadrants.png"));
             m_pDialog->Page()->OnImportPicture();
         }},
        {"a dropped file",
         [&]
         {
             QMimeData data;
             data.setUrls({QUrl::fromLocalFile(Picture("quadrants.png"))});
             m_pDialog->Page()->ImportFrom(data);
         }},
    };
    for (const auto& [road, importPicture] : roads)
    {
        SCOPED_TRACE(road);
        importPicture();
        const OledPageImage imported = CellBits(m_pDialog->Page()->Canvas());
        ASSERT_EQ(imported, m_previewed);
        ASSERT_NE(BlackCells(), drawn);
        EXPECT_TRUE(editor.HasUnsavedChanges());

        EXPECT_TRUE(editor.Undo());
        EXPECT_EQ(BlackCells(), drawn);
        EXPECT_TRUE(editor.Redo());
        EXPECT_EQ(CellBits(m_pDialog->Page()->Canvas()), imported);
        EXPECT_TRUE(editor.Undo());
        EXPECT_EQ(BlackCells(), drawn);
    }
    // The step before the import is the second stroke.
    EXPECT_TRUE(editor.Undo());
    EXPECT_EQ(BlackCells(), (std::set<std::pair<int, int>>{{3, 3}}));
}

TEST_F(MainWindowImportTest, FileMenuHoldsOpenImportSaveAndQuitWithTheirKeys)
{
    QMenu* pFile = nullptr;
    for (QAction* pAction : m_pDialog->MenuBar()->actions())
    {
        if (pAction->text() == "&File")
        {
            pFile = pAction->menu();
        }
    }
    ASSERT_NE(pFile, nullptr);
    std::vector<std::pair<QString, QKeySequence>> items;
    for (QAction* pAction : pFile->actions())
    {
        if (!pAction->isSeparator())
        {
            items.emplace_back(pAction->text(), pAction->shortcut());
        }
    }
    const std::vector<std::pair<QString, QKeySequence>> expected = {
        {"&Open\u2026", QKeySequence("Ctrl+O")},
        {"Open &recent", QKeySequence()},
        {"&Import picture\u2026", QKeySequence("Ctrl+I")},
        {"&Save", QKeySequence("Ctrl+S")},
        {"Save &As\u2026", QKeySequence("Ctrl+Shift+S")},
        {"&Export page\u2026", QKeySequence("Ctrl+E")},
        {"&Quit", QKeySequence("Ctrl+Q")},
    };
    EXPECT_EQ(items, expected);

    // Open takes pictures of every kind; Save of a picture that has no file
    // yet asks as SAVE does, with its name.
    const auto item = [pFile](const char* text)
    {
        for (QAction* pAction : pFile->actions())
        {
            if (pAction->text() == QString::fromUtf8(text))
            {
                return pAction;
            }
        }
        return static_cast<QAction*>(nullptr);
    };
    item("&Open\u2026")->trigger();
    ASSERT_EQ(m_platform.m_openFilters.size(), 1u);
    EXPECT_TRUE(m_platform.m_openFilters[0].startsWith("Pictures (*.bmp *.png"))
        << m_platform.m_openFilters[0].toStdString();
    item("&Save")->trigger();
    ASSERT_EQ(m_platform.m_saveDialogs.size(), 1u);
    EXPECT_EQ(m_platform.m_saveDialogs[0].proposedName, "OLED_img001.bmp");
    item("&Import picture\u2026")->trigger();
    EXPECT_EQ(m_platform.m_openFilters.size(), 2u);
    // Quit closes the window as its frame does.
    m_pDialog->show();
    pFile->actions().back()->trigger();
    EXPECT_FALSE(m_pDialog->isVisible());
}
