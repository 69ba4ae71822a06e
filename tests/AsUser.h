#pragma once
// Files of other users, for tests that the administrator runs: giving a file to a
// user, and acting as a user for a while, so that a file is reached as that user
// reaches it. The effective user and group, and the supplementary groups, change for
// the life of an AsUser and come back after.
#include <QFile>
#include <QString>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace asuser {

inline bool isAdministrator()
{
    return ::geteuid() == 0;
}

inline bool giveFile(const QString &path, uid_t uid, gid_t gid, mode_t mode)
{
    const QByteArray native = QFile::encodeName(path);
    return ::chown(native.constData(), uid, gid) == 0 && ::chmod(native.constData(), mode) == 0;
}

class AsUser
{
public:
    AsUser(uid_t uid, gid_t gid, const std::vector<gid_t> &groups = {})
    {
        m_groups.resize(std::size_t(::getgroups(0, nullptr)));
        m_ok = ::getgroups(int(m_groups.size()), m_groups.data()) == int(m_groups.size())
               && ::setgroups(groups.size(), groups.data()) == 0 && ::setegid(gid) == 0 && ::seteuid(uid) == 0;
    }
    ~AsUser()
    {
        [[maybe_unused]] const int u = ::seteuid(0);
        [[maybe_unused]] const int g = ::setegid(0);
        [[maybe_unused]] const int s = ::setgroups(m_groups.size(), m_groups.data());
    }
    AsUser(const AsUser &) = delete;
    AsUser &operator=(const AsUser &) = delete;

    bool ok() const { return m_ok; }

private:
    std::vector<gid_t> m_groups;
    bool m_ok = false;
};

// The user and group nobody, who owns nothing of the tests.
constexpr uid_t kNobody = 65534;
constexpr gid_t kNoGroup = 65534;
// Another user, whose files the tests make.
constexpr uid_t kUser = 1000;
constexpr gid_t kUserGroup = 1000;

} // namespace asuser
