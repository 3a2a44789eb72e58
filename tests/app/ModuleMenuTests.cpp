#include "app/CModuleConnection.h"
#include "app/CPagesPage.h"
#include "app/CPortDialog.h"
#include "app/CVARNPainterDlg.h"
#include "app/CommandLine.h"
#include "app/PortChoice.h"
#include "app/SerialPortList.h"
#include "editor/PageTemplate.h"
#include "link/CComPort.h"
#include "tests/editor/CPageUnderTest.h"
#include "tests/editor/MenuItems.h"
#include "tests/editor/TestPrinting.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TestFiles.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTest>
#include <QTreeWidget>
#include <filesystem>
#include <gtest/gtest.h>

namespace
{
constexpr const char* kMissingPort = "/dev/glyphora-no-such-port";
constexpr std::uint8_t kProbe = 0xEE;
constexpr std::uint8_t kDisplay = 0x06;

QString Text(const std::string& text)
{
    return QString::fromStdString(text);
}

// The command bytes of the frames the module took.
std::vector<std::uint8_t> Commands(const CVirtualModule& module)
{
    std::vector<std::uint8_t> commands;
    for (const CReceivedFrame& frame : module.ReceivedFrames())
    {
        commands.push_back(frame.command);
    }
    return commands;
}

// Points the link at the module's device, as a stable name points at the
// adapter that is plugged in now.
void PointLink(const std::filesystem::path& link, const CVirtualModule& module)
{
    std::filesystem::remove(link);
    std::filesystem::create_symlink(module.DevicePath(), link);
}

// The main window on a device of the test's choice, initialised as the
// application does, with the scripted platform.
class ModuleMenuTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        m_pDialog.reset();
        sem_unlink(m_closeEventName.c_str());
    }

    void StartWindow(const std::string& device, bool bOffline = false)
    {
        CPageSetup setup{device, m_closeEventName};
        setup.bOffline = bOffline;
        m_pDialog = std::make_unique<CVARNPainterDlg>(m_platform, setup);
        m_pDialog->OnInitDialog();
    }

    CPainterPage& Page() { return *m_pDialog->Page(); }
    QAction* Item(const char* text)
    {
        return FindItem(*m_pDialog->MenuBar(), "&Module", QString::fromUtf8(text));
    }
    // Triggers the item and waits for the command it started; false when
    // the item is disabled or the command does not end.
    bool Choose(const char* text)
    {
        QAction* pItem = Item(text);
        if (pItem == nullptr || !pItem->isEnabled())
        {
            return false;
        }
        pItem->trigger();
        return WaitForCommandEnd(Page());
    }
    // Port…, answered by typing device into the dialog's field; look sees
    // the dialog before Connect is pressed.
    bool ChooseTypedPort(const std::string& device,
                         const std::function<void(CPortDialog&)>& look = {})
    {
        m_platform.m_onDialog = [&](QDialog& dialog)
        {
            auto& ports = dynamic_cast<CPortDialog&>(dialog);
            ports.DeviceField()->clear();
            QTest::keyClicks(ports.DeviceField(), Text(device));
            if (look)
            {
                look(ports);
            }
            return ports.ConnectButton()->isEnabled();
        };
        return Choose("&Port\u2026");
    }
    // The state beside the menus, whole (a long one is shortened on the screen).
    QString PortText() const
    {
        return m_pDialog->MenuBar()->findChild<QLabel*>("modulePort")->accessibleName();
    }
    // Which of the items Port…, Connect, Disconnect and Reconnect are enabled.
    std::vector<bool> ItemsEnabled()
    {
        return {Item("&Port\u2026")->isEnabled(), Item("&Connect")->isEnabled(),
                Item("&Disconnect")->isEnabled(), Item("&Reconnect")->isEnabled()};
    }
    bool ModuleButtonsEnabled()
    {
        bool bAll = true;
        bool bAny = false;
        for (int id : {kIdBurnImage, kIdDisplay, kIdClearScreen, kIdErase})
        {
            bAll = bAll && Page().Control(id)->isEnabled();
            bAny = bAny || Page().Control(id)->isEnabled();
        }
        EXPECT_EQ(bAll, bAny) << "the module's buttons go together";
        return bAll;
    }
    void Click(int id) { static_cast<QAbstractButton*>(Page().Control(id))->click(); }
    // The window went on: no message box, no quit request.
    void ExpectTheWindowStays()
    {
        EXPECT_TRUE(m_platform.m_messages.empty());
        EXPECT_TRUE(m_platform.m_quitRequests.empty());
    }

    CScriptedPlatform m_platform;
    CVirtualModule m_module;
    std::string m_closeEventName = UniqueCloseEventName();
    std::unique_ptr<CVARNPainterDlg> m_pDialog;
};

const std::vector<bool> kConnectedItems{true, false, true, true};
const std::vector<bool> kClosedItems{true, true, false, false};
} // namespace

TEST_F(ModuleMenuTest, DisconnectClosesThePortAndConnectProbesTheModuleAgain)
{
    ASSERT_TRUE(m_module.Start());
    StartWindow(m_module.DevicePath());
    const QString device = Text(m_module.DevicePath());
    EXPECT_EQ(PortText(), "Connected to " + device);
    EXPECT_EQ(ItemsEnabled(), kConnectedItems);

    ASSERT_TRUE(Choose("&Disconnect"));
    EXPECT_EQ(PortText(), "Not connected");
    EXPECT_FALSE(m_pDialog->Connection()->IsConnected());
    EXPECT_TRUE(TakeCloseEvent(m_closeEventName)) << "a closed port posts the close event";
    EXPECT_EQ(ItemsEnabled(), kClosedItems);
    EXPECT_FALSE(ModuleButtonsEnabled());
    EXPECT_FALSE(m_pDialog->PagesPage()->DisplayButton()->isEnabled());
    // The editor's own controls work on.
    EXPECT_TRUE(Page().Control(kIdOpen)->isEnabled());

    m_module.ClearReceived();
    ASSERT_TRUE(Choose("&Connect"));
    EXPECT_EQ(Commands(m_module), std::vector<std::uint8_t>{kProbe});
    EXPECT_EQ(PortText(), "Connected to " + device);
    EXPECT_EQ(ItemsEnabled(), kConnectedItems);
    EXPECT_TRUE(ModuleButtonsEnabled());
    Click(kIdDisplay);
    ASSERT_TRUE(WaitForCommandEnd(Page()));
    EXPECT_EQ(Page().Status(), "Display page Done.");
    ExpectTheWindowStays();
}

namespace
{
struct FailedConnectCase
{
    const char* name;
    friend void PrintTo(const FailedConnectCase& test, std::ostream* pStream)
    {
        *pStream << test.name;
    }
    bool bDeviceMissing = false; // else a module that never answers
    const char* failure = "";    // %1: the device
    const char* state = "";      // beside the menus
};

class FailedConnectTest : public ModuleMenuTest,
                          public ::testing::WithParamInterface<FailedConnectCase>
{
};

const FailedConnectCase kFailedConnectCases[] = {
    {.name = "DeviceMissing",
     .bDeviceMissing = true,
     .failure = "Could not open %1: No such file or directory.",
     .state = "Cannot open %1"},
    {.name = "ModuleSilent", .failure = "No module answered on %1.", .state = "No module on %1"},
};
} // namespace

// From the menu a failure is a status text: no message box, no end, and the
// port is closed again.
TEST_P(FailedConnectTest, IsToldBesideTheMenusAndOnThePagesTab)
{
    const FailedConnectCase& test = GetParam();
    ASSERT_TRUE(m_module.Start());
    StartWindow(m_module.DevicePath());
    CVirtualModule silent;
    CModuleFaults faults;
    faults.bSilent = true;
    silent.SetFaults(faults);
    ASSERT_TRUE(silent.Start());
    const std::string device = test.bDeviceMissing ? kMissingPort : silent.DevicePath();

    ASSERT_TRUE(ChooseTypedPort(device));
    const QString failure = QString::fromLatin1(test.failure).arg(Text(device));
    EXPECT_EQ(m_pDialog->PagesPage()->StatusLabel()->text(), failure);
    EXPECT_EQ(PortText(), QString::fromLatin1(test.state).arg(Text(device)));
    EXPECT_EQ(m_pDialog->MenuBar()->findChild<QLabel*>("modulePort")->toolTip(),
              failure + " Module > Port\u2026 chooses another port.");
    EXPECT_FALSE(m_pDialog->Connection()->IsConnected());
    EXPECT_EQ(ItemsEnabled(), kClosedItems);
    EXPECT_FALSE(ModuleButtonsEnabled());
    ExpectTheWindowStays();
    // Only a port that connected is remembered.
    EXPECT_EQ(RememberedPort(), "");
    // The editor goes on, and the first module can be chosen again.
    EXPECT_TRUE(Page().Control(kIdOpen)->isEnabled());
    ASSERT_TRUE(ChooseTypedPort(m_module.DevicePath()));
    EXPECT_EQ(PortText(), "Connected to " + Text(m_module.DevicePath()));
}

INSTANTIATE_TEST_SUITE_P(Outcomes, FailedConnectTest, ::testing::ValuesIn(kFailedConnectCases),
                         CaseName());

namespace
{
enum class EPortKind
{
    Module,  // a module that answers
    Missing, // no such device
    Silent,  // a port where no module answers
};

struct RememberedPortCase
{
    const char* name;
    friend void PrintTo(const RememberedPortCase& test, std::ostream* pStream)
    {
        *pStream << test.name;
    }
    EPortKind chosen = EPortKind::Module;
    bool bRemembered = false; // the port chosen is remembered, else the earlier one stays
};

class RememberedPortTest : public ModuleMenuTest,
                           public ::testing::WithParamInterface<RememberedPortCase>
{
};

const RememberedPortCase kRememberedPortCases[] = {
    {.name = "ModuleAnswers", .chosen = EPortKind::Module, .bRemembered = true},
    {.name = "DeviceMissing", .chosen = EPortKind::Missing},
    {.name = "NoModuleAnswers", .chosen = EPortKind::Silent},
};
} // namespace

// The port that the next plain start opens (and closes the program on when
// it cannot): the one chosen last where the module answered, never a choice
// that failed.
TEST_P(RememberedPortTest, IsThePortChosenLastThatConnected)
{
    const RememberedPortCase& test = GetParam();
    const std::string earlier = "/dev/glyphora-earlier-port";
    RememberPort(earlier);
    CVirtualModule silent;
    CModuleFaults faults;
    faults.bSilent = true;
    silent.SetFaults(faults);
    ASSERT_TRUE(silent.Start());
    ASSERT_TRUE(m_module.Start());
    StartWindow(kMissingPort, true);
    const std::string device = test.chosen == EPortKind::Module   ? m_module.DevicePath()
                               : test.chosen == EPortKind::Silent ? silent.DevicePath()
                                                                  : kMissingPort;

    ASSERT_TRUE(ChooseTypedPort(device));
    EXPECT_EQ(m_pDialog->Connection()->IsConnected(), test.chosen == EPortKind::Module);
    const std::string remembered = test.bRemembered ? device : earlier;
    EXPECT_EQ(RememberedPort(), remembered);
    EXPECT_EQ(ModuleDevice(ParseCommandLine({"glyphora"}), RememberedPort()), remembered);

    // A plain Reconnect or Connect afterwards does not make a failed choice
    // the remembered one either.
    ASSERT_TRUE(Choose(test.chosen == EPortKind::Module ? "&Reconnect" : "&Connect"));
    EXPECT_EQ(RememberedPort(), remembered);
    ExpectTheWindowStays();
}

INSTANTIATE_TEST_SUITE_P(Choices, RememberedPortTest, ::testing::ValuesIn(kRememberedPortCases),
                         CaseName());

// The virtual module's pseudo-terminal is no port the system lists; typed in
// the field it is listed on a row of its own, chosen, remembered and
// connected, from a window started without a module.
TEST_F(ModuleMenuTest, APseudoTerminalTypedInTheFieldIsListedAndConnected)
{
    ASSERT_TRUE(m_module.Start());
    StartWindow(kMissingPort, true);
    EXPECT_EQ(PortText(), "Not connected");
    EXPECT_EQ(ItemsEnabled(), kClosedItems);
    EXPECT_FALSE(ModuleButtonsEnabled());
    EXPECT_FALSE(m_pDialog->PagesPage()->FramesPerSecondBox()->isEnabled());
    const QString device = Text(m_module.DevicePath());

    int typedRows = 0;
    ASSERT_TRUE(ChooseTypedPort(
        m_module.DevicePath(),
        [&](CPortDialog& dialog)
        {
            QTreeWidget& list = *dialog.PortList();
            for (int row = 0; row < list.topLevelItemCount(); ++row)
            {
                typedRows += list.topLevelItem(row)->text(CPortDialog::kDeviceColumn) == device;
            }
            ASSERT_NE(list.currentItem(), nullptr);
            EXPECT_EQ(list.currentItem()->text(CPortDialog::kDeviceColumn), device);
            EXPECT_EQ(list.currentItem()->text(CPortDialog::kDescriptionColumn),
                      "Not listed by the system");
            EXPECT_EQ(dialog.Device(), device);
        }));
    EXPECT_EQ(typedRows, 1);
    EXPECT_EQ(m_platform.m_dialogsRun, 1);
    EXPECT_EQ(Commands(m_module), std::vector<std::uint8_t>{kProbe});
    EXPECT_EQ(PortText(), "Connected to " + device);
    EXPECT_TRUE(ModuleButtonsEnabled());
    EXPECT_TRUE(m_pDialog->PagesPage()->DisplayButton()->isEnabled());
    EXPECT_TRUE(m_pDialog->PagesPage()->FramesPerSecondBox()->isEnabled());
    EXPECT_TRUE(m_pDialog->PagesPage()->LoopBox()->isEnabled());
    // The offline notice is no longer true.
    EXPECT_EQ(Page().Status(), "");
    EXPECT_EQ(QSettings("glyphora", "glyphora").value("module/port").toString(), device);

    // The next plain start opens it.
    EXPECT_EQ(ModuleDevice(ParseCommandLine({"glyphora"}), RememberedPort()),
              m_module.DevicePath());
    ExpectTheWindowStays();
}

TEST_F(ModuleMenuTest, CancelOfThePortDialogChangesNothing)
{
    ASSERT_TRUE(m_module.Start());
    StartWindow(m_module.DevicePath());
    m_module.ClearReceived();
    m_platform.m_onDialog = [](QDialog&) { return false; };
    Item("&Port\u2026")->trigger();
    EXPECT_FALSE(Page().IsCommandRunning());
    EXPECT_EQ(m_platform.m_dialogsRun, 1);
    EXPECT_TRUE(Commands(m_module).empty());
    EXPECT_EQ(RememberedPort(), "");
    EXPECT_EQ(PortText(), "Connected to " + Text(m_module.DevicePath()));
}

TEST_F(ModuleMenuTest, ItemsWaitWhileAModuleCommandRuns)
{
    ASSERT_TRUE(m_module.Start());
    StartWindow(m_module.DevicePath());
    static_cast<QLineEdit*>(Page().Control(kIdEndPage))->setText("511");
    m_platform.m_answers = {MessageAnswer::Yes};
    Click(kIdErase);
    ASSERT_TRUE(Page().IsCommandRunning());
    EXPECT_EQ(ItemsEnabled(), std::vector<bool>(4, false));
    EXPECT_FALSE(m_pDialog->Connection()->Disconnect());
    EXPECT_FALSE(m_pDialog->Connection()->Connect());
    Page().CancelCommand();
    ASSERT_TRUE(WaitForCommandEnd(Page()));
    EXPECT_EQ(ItemsEnabled(), kConnectedItems);
    EXPECT_TRUE(m_pDialog->Connection()->IsConnected());
}

// A device that goes away (an adapter pulled out) fails the next command at
// once, with the reason beside the menus; once it is back, under the same
// name, Reconnect finds the module again.
TEST_F(ModuleMenuTest, ALostLineFailsAtOnceAndReconnectFindsTheModuleBack)
{
    // At the module's pace, where Burn image's write frame alone takes 1027
    // characters of 8.33 ms (8.6 s) on the line and a reply that does not
    // come costs three waits of a second.
    const CScopedEnvironment pace("GLYPHORA_LINE_SPEED_UP", nullptr);
    const CTempFolder folder;
    const std::filesystem::path link = folder / "module";
    ASSERT_TRUE(m_module.Start());
    PointLink(link, m_module);
    StartWindow(link.string());
    const QString name = Text(link.string());
    EXPECT_EQ(PortText(), "Connected to " + name);

    m_module.Stop();
    QElapsedTimer clock;
    clock.start();
    Click(kIdBurnImage);
    ASSERT_TRUE(WaitForCommandEnd(Page()));
    EXPECT_LT(clock.elapsed(), 4000);
    EXPECT_EQ(Page().Status(), "Write page Failed.");
    EXPECT_EQ(PortText(), "Line lost: " + name);
    EXPECT_EQ(ItemsEnabled(), kConnectedItems);

    CVirtualModule back;
    ASSERT_TRUE(back.Start());
    PointLink(link, back);
    ASSERT_TRUE(Choose("&Reconnect"));
    EXPECT_EQ(Commands(back), std::vector<std::uint8_t>{kProbe});
    EXPECT_EQ(PortText(), "Connected to " + name);
    Click(kIdDisplay);
    ASSERT_TRUE(WaitForCommandEnd(Page()));
    EXPECT_EQ(Page().Status(), "Display page Done.");
    EXPECT_EQ(Commands(back), (std::vector<std::uint8_t>{kProbe, kDisplay}));
    ExpectTheWindowStays();
}

// /dev/serial/by-id holds links named for the adapters; each is resolved to
// its device, and the dialog's field takes the name, which stays when the
// adapter comes back under another device.
TEST(SerialPortList, StableNamesLinkToTheirDevices)
{
    CVirtualModule module;
    ASSERT_TRUE(module.Start());
    const CTempFolder byId;
    const std::filesystem::path name = byId / "usb-Maker_Adapter_A1B2-if00-port0";
    std::filesystem::create_symlink(module.DevicePath(), name);

    const std::vector<CSerialPortEntry> ports = ListSerialPorts(Text(byId.Path().string()));
    const auto entry = std::find_if(ports.begin(), ports.end(),
                                    [&](const CSerialPortEntry& port)
                                    { return port.device == Text(module.DevicePath()); });
    ASSERT_NE(entry, ports.end());
    EXPECT_EQ(entry->stableNames, QStringList{Text(name.string())});
    EXPECT_TRUE(entry->bListed);
    EXPECT_EQ(DescribeDevicePath(Text(name.string()), ports).device, Text(module.DevicePath()));
    EXPECT_EQ(DescribeDevicePath(Text(module.DevicePath()), ports).stableNames,
              QStringList{Text(name.string())});
    const CSerialPortEntry missing = DescribeDevicePath(kMissingPort, ports);
    EXPECT_FALSE(missing.bListed);
    EXPECT_EQ(missing.description, "No such device");

    CPortDialog dialog(QString(), nullptr, Text(byId.Path().string()));
    const QList<QTreeWidgetItem*> rows =
        dialog.PortList()->findItems(Text(module.DevicePath()), Qt::MatchExactly);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.front()->text(CPortDialog::kStableNamesColumn), Text(name.string()));
    emit dialog.PortList()->itemClicked(rows.front(), 0);
    EXPECT_EQ(dialog.Device(), Text(name.string()));
}

namespace
{
struct StartDeviceCase
{
    const char* name;
    friend void PrintTo(const StartDeviceCase& test, std::ostream* pStream)
    {
        *pStream << test.name;
    }
    QStringList arguments{};
    std::string remembered{};
    std::string device{}; // empty: COM5's
};

class StartDeviceTest : public ::testing::TestWithParam<StartDeviceCase>
{
};

const StartDeviceCase kStartDeviceCases[] = {
    {.name = "Default", .arguments = {"glyphora"}},
    {.name = "Remembered",
     .arguments = {"glyphora"},
     .remembered = "/dev/ttyUSB1",
     .device = "/dev/ttyUSB1"},
    {.name = "PortOverRemembered",
     .arguments = {"glyphora", "--port", "/dev/ttyACM0"},
     .remembered = "/dev/ttyUSB1",
     .device = "/dev/ttyACM0"},
    // The virtual module brings its own device.
    {.name = "SimulateLeavesTheRememberedPort",
     .arguments = {"glyphora", "--simulate"},
     .remembered = "/dev/ttyUSB1"},
    // Nothing is opened at the start; Module > Connect opens the choice.
    {.name = "OfflineConnectsTheRememberedPortLater",
     .arguments = {"glyphora", "--offline"},
     .remembered = "/dev/ttyUSB1",
     .device = "/dev/ttyUSB1"},
};
} // namespace

TEST_P(StartDeviceTest, IsTheRememberedPortUnlessThePortIsGiven)
{
    const StartDeviceCase& test = GetParam();
    RememberPort(test.remembered);
    EXPECT_EQ(RememberedPort(), test.remembered);
    const CCommandLine line = ParseCommandLine(test.arguments);
    ASSERT_EQ(line.action, CCommandLine::Action::Run);
    EXPECT_EQ(ModuleDevice(line, RememberedPort()),
              test.device.empty() ? CComPort::DefaultDevice() : test.device);
}

INSTANTIATE_TEST_SUITE_P(Choices, StartDeviceTest, ::testing::ValuesIn(kStartDeviceCases),
                         CaseName());
