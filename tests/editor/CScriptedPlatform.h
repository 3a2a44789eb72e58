#pragma once

#include "platform/Platform.h"

#include <deque>
#include <functional>
#include <optional>
#include <vector>

// The platform with a script in place of the person: every message box and
// file dialog is recorded and answered from queues the test fills.
class CScriptedPlatform final : public CPlatform
{
public:
    struct CMessage
    {
        QString text;
        QString caption;
        MessageButtons buttons;
        MessageIcon icon;
        QString details;
    };
    struct CSaveDialog
    {
        QString filter;
        QString proposedName;
    };

    MessageAnswer ShowMessage(QWidget*, const QString& text, const QString& caption,
                              MessageButtons buttons, MessageIcon icon,
                              const QString& details) override
    {
        m_messages.push_back({text, caption, buttons, icon, details});
        if (buttons == MessageButtons::Ok)
        {
            return MessageAnswer::Ok;
        }
        const MessageAnswer answer = m_answers.empty() ? MessageAnswer::No : m_answers.front();
        if (!m_answers.empty())
        {
            m_answers.pop_front();
        }
        return answer;
    }

    std::optional<QString> ChooseOpenFile(QWidget*, const QString& filter) override
    {
        m_openFilters.push_back(filter);
        return NextFile();
    }

    std::vector<QString> ChooseOpenFiles(QWidget*, const QString& filter) override
    {
        m_openFilters.push_back(filter);
        std::vector<QString> files;
        if (!m_fileLists.empty())
        {
            files.swap(m_fileLists.front());
            m_fileLists.pop_front();
        }
        return files;
    }

    std::optional<QString> ChooseSaveFile(QWidget*, const QString& filter,
                                          const QString& proposedName) override
    {
        m_saveDialogs.push_back({filter, proposedName});
        return NextFile();
    }

    // The type chosen: the next of m_saveTypes, else the first.
    std::optional<CSavedFile> ChooseSaveFileOfType(QWidget* pOwner, const QString& filter,
                                                   const QString& proposedName) override
    {
        const std::optional<QString> path = ChooseSaveFile(pOwner, filter, proposedName);
        int type = 0;
        if (!m_saveTypes.empty())
        {
            type = m_saveTypes.front();
            m_saveTypes.pop_front();
        }
        return path ? std::optional(CSavedFile{*path, type}) : std::nullopt;
    }

    // The program's own dialogs: m_onDialog, when set, answers in the
    // person's place (it may change the dialog first); else they are cancelled.
    bool ExecDialog(QDialog& dialog) override
    {
        ++m_dialogsRun;
        return m_onDialog ? m_onDialog(dialog) : false;
    }

    void PostQuitRequest(int exitCode) override { m_quitRequests.push_back(exitCode); }
    void DebugOutput(const QString& text) override { m_debugOutput.push_back(text); }
    void CapturePointer(QWidget*) override { m_bCaptured = true; }
    void ConfineCursor(QWidget* pArea) override
    {
        m_confinedTo = QRect(pArea->mapTo(pArea->window(), QPoint(0, 0)), pArea->size());
    }
    void ReleasePointer(QWidget*) override
    {
        m_bCaptured = false;
        m_confinedTo.reset();
    }

    // Texts of the message boxes shown so far.
    std::vector<QString> MessageTexts() const
    {
        std::vector<QString> texts;
        for (const CMessage& message : m_messages)
        {
            texts.push_back(message.text);
        }
        return texts;
    }

    std::vector<CMessage> m_messages;
    std::deque<MessageAnswer> m_answers;          // for Yes/No boxes; No when empty
    std::deque<std::optional<QString>> m_files;   // dialog answers; cancel when empty
    std::deque<std::vector<QString>> m_fileLists; // answers of the several-files dialog
    std::vector<QString> m_openFilters;
    std::vector<CSaveDialog> m_saveDialogs;
    std::deque<int> m_saveTypes; // the file types chosen in the save dialogs; the first when empty
    std::function<bool(QDialog&)> m_onDialog;
    int m_dialogsRun = 0;
    std::vector<int> m_quitRequests;
    std::vector<QString> m_debugOutput;
    bool m_bCaptured = false;
    std::optional<QRect> m_confinedTo; // in the top-level window's coordinates

private:
    std::optional<QString> NextFile()
    {
        std::optional<QString> file;
        if (!m_files.empty())
        {
            file.swap(m_files.front());
            m_files.pop_front();
        }
        return file;
    }
};
