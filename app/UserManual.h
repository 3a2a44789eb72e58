#pragma once

#include <QString>

class QTextDocument;

// The user manual that Help > User manual shows, made from the README
// compiled into the program: its opening (the title and what the program
// does), then a table of contents with a link to each heading, then the
// user's sections: the window, the command-line tool and the virtual module.
// How to build, package and develop it is left out.
QString UserManualMarkdown(const QString& readme);

// A heading's name for links: its letters and digits in lower case, each
// run of blanks or '-' between words one '-', everything else left out
// ("Many pages: runs of burns" gives "many-pages-runs-of-burns").
QString ManualAnchor(const QString& heading);

// Names each heading of the document by its ManualAnchor, so that a link of
// the contents scrolls to it.
void NameManualHeadings(QTextDocument& document);
