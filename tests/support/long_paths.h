#pragma once
// Program folders deep enough that the engine's limit on a path (504 bytes for a database, its side files
// 8 bytes longer) meets the paths made from a company name: the new-company window, the sign-in, the
// journal's recovery and the exit of either edition, run through their windows in the fixture of the
// edition under test.
#include "platform/ui/scripted_prompts.h"

#include <QString>
#include <initializer_list>
#include <optional>

namespace testing_support {

// What the scenarios need of the edition under test and of the test's fixture.
struct LongPathRun {
    ui::ScriptedPrompts& prompts;
    int& programEnds;
    // The bytes of the longest path made from a name besides the data folder and the name (twice): the
    // exit copy kept from the exit before, "<name><exit folder>/<name><books>_上一次.mdb".
    int longestPathBytes;
    // The new-company window's kind (head office) and the questions it asks before the company is made.
    std::optional<int> kind;
    int questions;
    // What the edition's pictures add to their names ("_store").
    QString pictures = {};
};

// The first start in a fresh program folder below `root` for each data folder length: a name one byte
// longer than the folder allows is refused by the new-company window, naming the limit; the longest it
// allows makes the company, signs in, exits with its copy, puts back an unfinished change at the next
// sign-in and exits again leaving both exit copies, each a database the engine opens and finds whole.
void longestNamesTheFoldersAllow(LongPathRun& run, const QString& root,
                                 std::initializer_list<qsizetype> dataFolderBytes);

// The same once in a program folder whose data folder, `dataFolderBytes` bytes as it is written, is a link
// to a folder of another disk `targetBytes` bytes deep: the names are measured by the link's path, which is
// the one the engine is handed, never by its target's, through which they would not fit.
void longestNameBehindALinkToADeepFolder(LongPathRun& run, const QString& root, qsizetype dataFolderBytes,
                                         qsizetype targetBytes);

// Books made in a short program folder, a change left unfinished, then the program moved to a folder where
// their longest path is one byte over the limit: the sign-in refuses them, says the folder's path is too
// long and to move the program, and leaves every file byte for byte as it was (the flag "0" with it).
// Moved back, the change is undone at the sign-in as ever.
void booksMovedToADeeperFolder(LongPathRun& run, const QString& root);

// A data folder so long that not even a one-byte name leaves its longest path within the limit: the
// new-company window says no company can be made there and to move the program; nothing is made.
void noNameFitsTheFolder(LongPathRun& run, const QString& root);

// Books made in a short program folder (`root`), a change left unfinished. The program moved to a deep
// folder, its data folder a link back to the books' folder: the paths the engine is handed are over its
// limit, and the sign-in refuses them as the folder's path too long, every file as it was; deeper still,
// the parameter database's path is told as too long at the start. Then the books moved to a deep folder
// of another disk, the program's data folder a link to it: the program signs in from its short folder,
// undoes the change and exits with its copy, as the engine opens every path through the link.
void booksWhoseDataFolderIsALink(LongPathRun& run, const QString& root);

} // namespace testing_support
