// The web server's admission of connections: caps, room for the page, dropping the slowest.
#include "host/serve_connection_table.h"

#include <sys/socket.h>

namespace taviform {

namespace {

// Counted against the caps: neither the page's nor already dropped.
template<typename Entry>
bool takes_room(const Entry& entry)
{
    return !entry.is_page && !entry.is_dropped;
}

}  // namespace

// The caller must already hold m_mutex: this takes no lock itself, and one thread cannot lock a
// std::mutex twice.
template<typename Filter>
bool ConnectionTable::drop_longest_waiting(Filter filter)
{
    auto longest = m_open.end();
    for (auto it = m_open.begin(); it != m_open.end(); ++it) {
        const Entry& entry = it->second;
        if (takes_room(entry) && entry.is_waiting && filter(entry) &&
            (longest == m_open.end() || entry.request_since < longest->second.request_since))
            longest = it;
    }
    if (longest == m_open.end())
        return false;
    // The entry stays in the map until remove(), but the flag frees its room at once and keeps a
    // later call from picking it again.
    longest->second.is_dropped = true;
    ::shutdown(longest->first, SHUT_RDWR);
    return true;
}

bool ConnectionTable::admit(int socket, const std::string& address)
{
    std::lock_guard lock(m_mutex);
    size_t of_address = 0;
    size_t in_all = 0;
    for (const auto& [open_socket, entry] : m_open) {
        if (!takes_room(entry))
            continue;
        ++in_all;
        if (entry.address == address)
            ++of_address;
    }
    // With the default limits this is 64 - 8 = 56, so the 57th counted connection must displace a
    // waiting one.
    const size_t room = m_limits.threads - m_limits.page_slots;
    // Dropping one of the same address also keeps the total level, so this branch needs no check
    // against room.
    if (of_address >= m_limits.per_address) {
        if (!drop_longest_waiting([&](const Entry& entry) { return entry.address == address; }))
            return false;
    } else if (in_all >= room) {
        if (!drop_longest_waiting([](const Entry&) { return true; }))
            return false;
    }
    // It starts as not waiting, so it cannot be dropped before set_waiting() marks it; its time
    // runs from admission until start_request() resets it.
    m_open[socket] = Entry{address, false, false, false, Clock::now()};
    return true;
}

void ConnectionTable::mark_page(int socket)
{
    std::lock_guard lock(m_mutex);
    // A lookup by m_open[socket] would add an entry for an unknown socket, and that entry would
    // take up room.
    if (const auto it = m_open.find(socket); it != m_open.end())
        it->second.is_page = true;
}

void ConnectionTable::start_request(int socket)
{
    std::lock_guard lock(m_mutex);
    if (const auto it = m_open.find(socket); it != m_open.end())
        it->second.request_since = Clock::now();
}

void ConnectionTable::set_waiting(int socket, bool is_waiting)
{
    std::lock_guard lock(m_mutex);
    if (const auto it = m_open.find(socket); it != m_open.end())
        it->second.is_waiting = is_waiting;
}

void ConnectionTable::remove(int socket)
{
    std::lock_guard lock(m_mutex);
    m_open.erase(socket);
}

}  // namespace taviform
