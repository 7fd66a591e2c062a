#include "core/SafeFile.h"

// First version: reads and writes through Qt's files. The folder-relative, exchange-and-verify
// path replaces it.

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace {
SafeFileTestHooks g_hooks;
}

struct ReadFileForRewrite::State {
    QString path;
    QString problem;
    bool existed = false;
    QByteArray bytes;
    FileStamp stamp;
};

ReadFileForRewrite::ReadFileForRewrite(std::unique_ptr<State> state) : m_state(std::move(state)) {}
ReadFileForRewrite::ReadFileForRewrite(ReadFileForRewrite &&) noexcept = default;
ReadFileForRewrite &ReadFileForRewrite::operator=(ReadFileForRewrite &&) noexcept = default;
ReadFileForRewrite::~ReadFileForRewrite() = default;

ReadFileForRewrite ReadFileForRewrite::read(const QString &path, qint64 largest, bool missingIsEmpty)
{
    auto state = std::make_unique<State>();
    state->path = path;
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink()) {
        if (!missingIsEmpty)
            state->problem = u"does not exist"_s;
        return ReadFileForRewrite(std::move(state));
    }
    if (info.isSymLink()) {
        state->problem = u"is a symbolic link"_s;
    } else if (!info.isFile()) {
        state->problem = u"is not a plain file"_s;
    } else if (info.size() > largest) {
        state->problem = u"is larger than %1 bytes"_s.arg(largest);
    } else {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            state->problem = u"cannot be read ("_s + file.errorString() + u')';
        else {
            state->bytes = file.readAll();
            state->existed = true;
            state->stamp.size = state->bytes.size();
        }
    }
    return ReadFileForRewrite(std::move(state));
}

bool ReadFileForRewrite::ok() const { return m_state->problem.isEmpty(); }
QString ReadFileForRewrite::problem() const { return m_state->problem; }
bool ReadFileForRewrite::existed() const { return m_state->existed; }
const QByteArray &ReadFileForRewrite::bytes() const { return m_state->bytes; }
FileStamp ReadFileForRewrite::stamp() const { return m_state->stamp; }

QString ReadFileForRewrite::replace(const QByteArray &bytes)
{
    if (!ok())
        return m_state->problem;
    QSaveFile file(m_state->path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return u"cannot be written ("_s + file.errorString() + u')';
    return {};
}

void SetSafeFileTestHooks(const SafeFileTestHooks &hooks)
{
    g_hooks = hooks;
}
