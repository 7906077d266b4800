/*
 * Keeps the program folder override, the end handler and a list of end work, each piece with an
 * id. endProgram runs the registered work newest first. It then either passes the code to the
 * handler or flushes and exits without running destructors.
 */
#include "platform/os/program.h"

#include <QCoreApplication>
#include <cstdio>
#include <unistd.h>
#include <vector>

namespace os {
namespace {
QString folderOverride;
std::function<void(int)> endHandler;
std::vector<std::pair<int, std::function<void()>>>& endWork() {
    static std::vector<std::pair<int, std::function<void()>>> work;
    return work;
}
} // namespace

QString programFolder() {
    if (!folderOverride.isEmpty()) return folderOverride;
    return QCoreApplication::applicationDirPath();
}

void setProgramFolder(const QString& folder) {
    folderOverride = folder;
}

void endProgram(int code) {
    // Taking the list out and clearing it first means each piece runs at most once, even if a
    // piece ends the program again. Work registered while it runs is kept for a later end.
    auto work = std::move(endWork());
    endWork().clear();
    for (auto it = work.rbegin(); it != work.rend(); ++it)
        it->second();
    if (endHandler) {
        endHandler(code);
        return;
    }
    // _exit writes out no stdio buffers, so every open output stream is flushed first.
    fflush(nullptr);
    ::_exit(code);
}

void setProgramEndHandler(std::function<void(int)> handler) {
    endHandler = std::move(handler);
}

int atProgramEnd(std::function<void()> work) {
    // Ids start at 1 and only grow, so a withdrawn id is not handed out again.
    static int lastId = 0;
    endWork().emplace_back(++lastId, std::move(work));
    return lastId;
}

void withdrawAtProgramEnd(int id) {
    std::erase_if(endWork(), [id](const auto& w) { return w.first == id; });
}

} // namespace os
