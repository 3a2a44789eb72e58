#pragma once

#include <QString>

// The licence texts that the window shows (its About box): the program's own
// licence and the notice of the Qt libraries it uses with Qt's licences,
// compiled in from the files in the source tree (res/legal.qrc: LICENSE and
// packaging/licenses/).
enum class ELegalText
{
    Licence,  // the program's licence, MIT (LICENSE)
    QtNotice, // how the program uses Qt, under the LGPL 3.0
    Lgpl3,    // the GNU Lesser General Public License 3.0
    Gpl3,     // the GNU General Public License 3.0, which the LGPL adds to
};

// The licence's name as SPDX writes it, as in the AppStream metainfo.
inline constexpr const char* kLicenceName = "MIT";

QString LegalText(ELegalText text);
