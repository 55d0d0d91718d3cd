// The web server's admission of connections: caps, the page's kept apart, dropping the slowest.
#include "host/serve_connection_table.h"

namespace taviform {

namespace {

// Counted against the caps: neither the page's nor already dropped.
template<typename Entry>
bool takes_room(const Entry& entry)
{
    // A dropped entry stays in the map until its connection calls remove(); counting it meanwhile
    // would charge for room already given to a newcomer.
    return !entry.is_page && !entry.is_dropped;
}

}  // namespace

// The caller holds m_mutex.
template<typename Filter>
bool ConnectionTable::drop_longest_waiting(Filter filter)
{
    auto longest = m_open.end();
    for (auto it = m_open.begin(); it != m_open.end(); ++it) {
        const Entry& entry = it->second;
        // Between requests, request_since still holds the start of the last one, so an idle
        // connection ranks by that.
        if (takes_room(entry) && entry.is_waiting && filter(entry) &&
            (longest == m_open.end() || entry.request_since < longest->second.request_since))
            longest = it;
    }
    if (longest == m_open.end())
        return false;
    longest->second.is_dropped = true;
    // Runs under m_mutex, so a Drop must not call back into the table; the connections' own only
    // posts to their strand.
    longest->second.drop();
    return true;
}

uint64_t ConnectionTable::admit(const std::string& address, Drop drop)
{
    std::lock_guard lock(m_mutex);
    size_t of_address = 0;
    size_t in_all = 0;
    for (const auto& [number, entry] : m_open) {
        if (!takes_room(entry))
            continue;
        ++in_all;
        if (entry.address == address)
            ++of_address;
    }
    // The address's cap is checked first, so a client at its cap displaces only its own: with a
    // cap of 16, its 17th connection replaces one of its 16 and the total does not grow.
    if (of_address >= m_limits.per_address) {
        if (!drop_longest_waiting([&](const Entry& entry) { return entry.address == address; }))
            return 0;
    } else if (in_all >= m_limits.connections) {
        if (!drop_longest_waiting([](const Entry&) { return true; }))
            return 0;
    }
    // Counting starts at 1, which leaves 0 to mean refused. The entry starts as not waiting, so it
    // cannot be dropped before its connection starts.
    m_open[++m_last] = Entry{address, std::move(drop), false, false, false, Clock::now()};
    return m_last;
}

void ConnectionTable::mark_page(uint64_t connection)
{
    std::lock_guard lock(m_mutex);
    // A number already removed is ignored; indexing the map would create an entry nobody removes.
    if (const auto it = m_open.find(connection); it != m_open.end())
        it->second.is_page = true;
}

void ConnectionTable::start_request(uint64_t connection)
{
    std::lock_guard lock(m_mutex);
    if (const auto it = m_open.find(connection); it != m_open.end())
        it->second.request_since = Clock::now();
}

void ConnectionTable::set_waiting(uint64_t connection, bool is_waiting)
{
    std::lock_guard lock(m_mutex);
    if (const auto it = m_open.find(connection); it != m_open.end())
        it->second.is_waiting = is_waiting;
}

void ConnectionTable::remove(uint64_t connection)
{
    std::lock_guard lock(m_mutex);
    // Erasing an absent number does nothing, which matters as an upgraded connection is removed at
    // the upgrade and again by its destructor.
    m_open.erase(connection);
}

void ConnectionTable::drop_all()
{
    std::lock_guard lock(m_mutex);
    // Includes the page's connections, which admission never drops.
    for (auto& [number, entry] : m_open)
        if (!entry.is_dropped) {
            entry.is_dropped = true;
            entry.drop();
        }
}

}  // namespace taviform
