/*
 * Cuts the README down to the user manual in one pass over its lines, then names the headings of
 * the document made from it. The lines go to the opening, to the user's sections or nowhere, and
 * each kept heading also adds a link to the contents. Links and heading names both come from
 * ManualAnchor, so a change to its rules keeps the two in step.
 */
#include "app/UserManual.h"

#include <QStringList>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <array>

namespace
{
// The README's sections for the user, by their headings.
constexpr std::array<const char*, 3> kUserSections = {"The window", "The command-line tool",
                                                      "The virtual module"};

// The level of a heading line ("## The window" is 2), 0 for any other line.
int HeadingLevel(const QString& line)
{
    int level = 0;
    while (level < line.size() && line[level] == QLatin1Char('#'))
    {
        ++level;
    }
    // A run of '#' counts only with a blank after it: "##x" and a bare "##" both give 0.
    return level > 0 && level < line.size() && line[level] == QLatin1Char(' ') ? level : 0;
}

// The match is exact, case included, so a section renamed in the README drops out of the manual
// until kUserSections follows.
bool IsUserSection(const QString& heading)
{
    for (const char* section : kUserSections)
    {
        if (heading == QLatin1String(section))
        {
            return true;
        }
    }
    return false;
}
} // namespace

QString ManualAnchor(const QString& heading)
{
    QString anchor;
    bool bGap = false;
    for (const QChar c : heading)
    {
        if (c.isLetterOrNumber())
        {
            // The '-' is written only once a further letter or digit comes, so none stands at
            // either end; "Help > Manual" has two blanks but gives "help-manual".
            if (bGap && !anchor.isEmpty())
            {
                anchor += QLatin1Char('-');
            }
            anchor += c.toLower();
            bGap = false;
        }
        else if (c.isSpace() || c == QLatin1Char('-'))
        {
            bGap = true;
        }
    }
    return anchor;
}

QString UserManualMarkdown(const QString& readme)
{
    QStringList opening;
    QStringList contents{QStringLiteral("## Contents"), QString()};
    QStringList sections;
    bool bOpening = true;
    bool bUsers = false;
    for (const QString& line : readme.split(QLatin1Char('\n')))
    {
        const int level = HeadingLevel(line);
        const QString heading = line.mid(level + 1).trimmed();
        // Only level 2 switches sections; deeper headings stay with the section they are in.
        if (level == 2)
        {
            bOpening = false;
            bUsers = IsUserSection(heading);
        }
        if (bOpening)
        {
            opening << line;
            continue;
        }
        if (!bUsers)
        {
            continue;
        }
        if (level >= 2)
        {
            // Two blanks of indent for each level below 2 nest the list: "### Pages tab" gives "
            // - [Pages tab](#pages-tab)". One arg call fills all three places, so a "%1" in a
            // heading stays as it is.
            contents << QStringLiteral("%1- [%2](#%3)")
                            .arg(QString(2 * (level - 2), QLatin1Char(' ')), heading,
                                 ManualAnchor(heading));
        }
        sections << line;
    }
    return opening.join(QLatin1Char('\n')).trimmed() + QStringLiteral("\n\n") +
           contents.join(QLatin1Char('\n')) + QStringLiteral("\n\n") +
           sections.join(QLatin1Char('\n'));
}

void NameManualHeadings(QTextDocument& document)
{
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
    {
        if (block.blockFormat().headingLevel() == 0)
        {
            continue;
        }
        QTextCursor cursor(block);
        // The heading's text must be selected, as a merge without a selection changes no existing
        // text; merging also keeps the heading's own font.
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        QTextCharFormat name;
        name.setAnchor(true);
        name.setAnchorNames({ManualAnchor(block.text())});
        cursor.mergeCharFormat(name);
    }
}
