#pragma once

#include <QString>
#include <QStringList>
#include <string>

// What the command line asks for. Nothing else is configurable.
struct CCommandLine
{
    enum class Action
    {
        Run,
        ShowHelp,
        ShowVersion,
        Fail, // wrong usage: error says why
    };

    Action action = Action::Run;
    std::string device; // --port DEVICE; empty: the module's COM5 device
    bool bSimulate = false;
    bool bOffline = false;  // --offline: no module, no port opened
    std::string moduleName; // --module NAME, checked; empty: not given
    QString traceFile;      // --trace FILE: every byte on the line into FILE; empty: none
    QString error;
};

// arguments holds the program's name first, as argv does.
CCommandLine ParseCommandLine(const QStringList& arguments);

QString UsageText();
QString VersionText();
