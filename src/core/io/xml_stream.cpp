/*
 * Parses XML tags in memory and feeds large zip entries to a parser chunk by chunk. readMarkup
 * reads one tag, comment, processing instruction or CDATA section. It returns false when the data
 * ends before the markup does, so callers can try again with more; skipElement uses it to step
 * over a whole element. streamZipEntry inflates an entry into a ChunkBuffer, in one read for a
 * small entry or else through InflatingThread, which inflates up to two chunks ahead on its own
 * thread. feed runs after each addition, and whatever it leaves unused stays in the buffer for the
 * next call.
 */
#include "core/io/xml_stream.h"

#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>

namespace tallyra {

// at must point at a '<'. A false return means the data ends too soon; NotWellFormed is thrown
// only where no further data could make the markup valid.
bool readMarkup(std::string_view data, std::size_t at, Markup& m) {
    const std::size_t n = data.size();
    m.name = {};
    m.attributes.clear();
    m.selfClosing = false;
    std::size_t i = at + 1;
    if (i >= n)
        return false;
    auto skipTo = [&](std::string_view terminator) {
        std::size_t e = data.find(terminator, i);
        if (e == std::string_view::npos)
            return false;
        m.end = e + terminator.size();
        return true;
    };
    if (data[i] == '?') {
        m.kind = Markup::kOther;
        return skipTo("?>");
    }
    if (data[i] == '!') {
        // Three bytes are needed to recognise a comment and eight for CDATA; a shorter rest
        // returns false rather than being misread.
        if (n - i < 3)
            return false;
        if (data.compare(i, 3, "!--") == 0) {
            m.kind = Markup::kOther;
            return skipTo("-->");
        }
        if (n - i < 8)
            return false;
        if (data.compare(i, 8, "![CDATA[") == 0) {
            m.kind = Markup::kCdata;
            i += 8;
            if (!skipTo("]]>"))
                return false;
            // The CDATA content, without the closing "]]>".
            m.cdata = data.substr(i, m.end - 3 - i);
            return true;
        }
        // Other declarations, such as a DOCTYPE, are skipped up to the first '>'.
        m.kind = Markup::kOther;
        return skipTo(">");
    }
    m.kind = Markup::kStart;
    if (data[i] == '/') {
        m.kind = Markup::kEnd;
        ++i;
    }
    std::size_t nameStart = i;
    while (i < n && !isXmlSpace(data[i]) && data[i] != '>' && data[i] != '/')
        ++i;
    if (i >= n)
        return false;
    m.name = data.substr(nameStart, i - nameStart);
    // "<>" or "</>" has an empty name.
    if (m.name.empty())
        throw NotWellFormed();
    for (;;) {
        while (i < n && isXmlSpace(data[i]))
            ++i;
        if (i >= n)
            return false;
        if (data[i] == '>') {
            m.end = i + 1;
            return true;
        }
        if (data[i] == '/') {
            if (i + 1 >= n)
                return false;
            // A '/' must be followed by '>', and an end tag cannot be self-closing.
            if (data[i + 1] != '>' || m.kind == Markup::kEnd)
                throw NotWellFormed();
            m.selfClosing = true;
            m.end = i + 2;
            return true;
        }
        // An end tag may hold only whitespace after its name.
        if (m.kind == Markup::kEnd)
            throw NotWellFormed();
        std::size_t attrStart = i;
        while (i < n && data[i] != '=' && !isXmlSpace(data[i]) && data[i] != '>' && data[i] != '/')
            ++i;
        std::string_view attrName = data.substr(attrStart, i - attrStart);
        while (i < n && isXmlSpace(data[i]))
            ++i;
        // At least two more bytes are needed before the '=' can be checked and read past.
        if (i + 1 >= n)
            return false;
        if (data[i] != '=')
            throw NotWellFormed();
        ++i;
        while (i < n && isXmlSpace(data[i]))
            ++i;
        if (i >= n)
            return false;
        char quote = data[i];
        if (quote != '"' && quote != '\'')
            throw NotWellFormed();
        std::size_t close = data.find(quote, i + 1);
        if (close == std::string_view::npos)
            return false;
        // The value is taken as written, with entities left undecoded.
        m.attributes.emplace_back(attrName, data.substr(i + 1, close - i - 1));
        i = close + 1;
    }
}

// at lies just after a start tag, which depth 1 stands for. Returns the position after the
// matching end tag, or npos if the element is not whole in data.
std::size_t skipElement(std::string_view data, std::size_t at, Markup& scratch) {
    for (int depth = 1; depth > 0;) {
        std::size_t lt = data.find('<', at);
        if (lt == std::string_view::npos || !readMarkup(data, lt, scratch))
            return std::string_view::npos;
        at = scratch.end;
        if (scratch.kind == Markup::kStart && !scratch.selfClosing)
            ++depth;
        else if (scratch.kind == Markup::kEnd)
            --depth;
    }
    return at;
}

// Returns room for n bytes after the held data. The buffer grows to at least double its size, or
// slides the held bytes to the front when dropping consumed bytes makes enough room. With capacity
// 8, begin 5, end 7 and n 4, the 2 held bytes move to the front and data+2 is returned.
char* ChunkBuffer::reserve(std::size_t n) {
    std::size_t held = end_ - begin_;
    if (held + n > capacity_) {
        std::size_t capacity = std::max(held + n, capacity_ * 2);
        auto bigger = std::make_unique_for_overwrite<char[]>(capacity);
        if (held > 0)
            std::memcpy(bigger.get(), data_.get() + begin_, held);
        data_ = std::move(bigger);
        capacity_ = capacity;
    } else if (end_ + n > capacity_) {
        std::memmove(data_.get(), data_.get() + begin_, held);
    } else {
        return data_.get() + end_;
    }
    begin_ = 0;
    end_ = held;
    return data_.get() + end_;
}


namespace {

constexpr std::size_t kChunk = 4u << 20;

// Chunks of an entry inflated ahead on a thread of their own, at most a few
// at a time. Destroying the source stops the thread.
class InflatingThread {
public:
    // thread_ is declared last, so it is started only after the reader and the shared state are
    // constructed.
    InflatingThread(std::ifstream& file, const ZipEntry& entry)
        : reader_(file, entry), thread_([this] { run(); }) {}
    // Sets stopped_ and wakes run before joining. run checks stopped_ only between chunks, so a
    // read in progress finishes first.
    ~InflatingThread() {
        {
            std::lock_guard lock(mutex_);
            stopped_ = true;
        }
        changed_.notify_all();
        thread_.join();
    }
    InflatingThread(const InflatingThread&) = delete;
    InflatingThread& operator=(const InflatingThread&) = delete;

    // The next chunk, shorter than kChunk at the end; gives back `used`, the
    // chunk taken before, for reuse. Throws what inflating threw.
    std::vector<char> next(std::vector<char> used) {
        std::unique_lock lock(mutex_);
        // A vector with no capacity, as on the first call, is not kept as a spare.
        if (used.capacity() > 0)
            spare_.push_back(std::move(used));
        changed_.notify_all();
        changed_.wait(lock, [this] { return !ready_.empty() || error_; });
        // Chunks already inflated are handed out before a stored error is rethrown.
        if (ready_.empty())
            std::rethrow_exception(error_);
        std::vector<char> chunk = std::move(ready_.front());
        ready_.pop_front();
        // Popping leaves room in ready_, so the waiting producer is woken to inflate the next
        // chunk.
        changed_.notify_all();
        return chunk;
    }

private:
    void run() {
        try {
            for (;;) {
                std::vector<char> chunk;
                {
                    std::unique_lock lock(mutex_);
                    // At most two chunks wait ahead of the consumer.
                    changed_.wait(lock, [this] { return stopped_ || ready_.size() < 2; });
                    if (stopped_)
                        return;
                    if (!spare_.empty()) {
                        chunk = std::move(spare_.back());
                        spare_.pop_back();
                    }
                }
                // The chunk is sized to kChunk for the read, then cut to what was read; a short
                // read marks the end. An entry that is an exact multiple of kChunk therefore ends
                // with an empty chunk.
                chunk.resize(kChunk);
                chunk.resize(reader_.read(chunk.data(), kChunk));
                const bool last = chunk.size() < kChunk;
                {
                    std::lock_guard lock(mutex_);
                    ready_.push_back(std::move(chunk));
                }
                changed_.notify_all();
                if (last)
                    return;
            }
        } catch (...) {
            // The exception is kept so that next rethrows it on the consuming thread.
            std::lock_guard lock(mutex_);
            error_ = std::current_exception();
            changed_.notify_all();
        }
    }

    ZipEntryReader reader_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::vector<char>> ready_;
    std::vector<std::vector<char>> spare_;
    std::exception_ptr error_;
    bool stopped_ = false;
    std::thread thread_; // last: starts when everything else is ready
};

} // namespace

// feed sees all unconsumed data and whether it is the last, and returns the number of bytes it
// used; grown is told of every byte added.
void streamZipEntry(std::ifstream& file, const ZipEntry& entry, std::size_t maxElementBytes,
                    const std::function<std::size_t(std::string_view, bool)>& feed,
                    const std::function<void(std::size_t)>& grown) {
    ChunkBuffer buffer;
    // Parses what the buffer holds, keeping what waits for more data.
    std::size_t needed = 0;
    auto parse = [&](bool last) {
        std::string_view data = buffer.view();
        // needed is set once a call leaves at least kChunk unused. feed is then called again only
        // when the buffer holds twice that amount, so a long element is not parsed from its start
        // after every 4 MB: 5 MB left means waiting for 10 MB.
        if (data.size() < needed && !last)
            return; // a long element: gather as much again before trying it again
        std::size_t used = feed(data, last);
        buffer.consume(used);
        const std::size_t left = data.size() - used;
        // What feed leaves unused is an element still unfinished; one longer than maxElementBytes
        // is refused.
        if (left > maxElementBytes)
            throw Error("an element is longer than " + std::to_string(maxElementBytes >> 20) +
                        " MB");
        needed = left >= kChunk ? 2 * left : 0;
    };
    // Entries under 8 MB are read in a single call, without a thread.
    if (entry.size < 2 * kChunk) {
        // A small part is read in one piece.
        ZipEntryReader reader(file, entry);
        const auto size = static_cast<std::size_t>(entry.size) + 1;
        std::size_t got = reader.read(buffer.reserve(size), size);
        buffer.grow(got);
        grown(got);
        parse(true);
        return;
    }
    InflatingThread source(file, entry);
    std::vector<char> chunk;
    for (bool last = false; !last;) {
        chunk = source.next(std::move(chunk));
        // The last chunk is shorter than kChunk and may be empty; parse still runs with last set.
        last = chunk.size() < kChunk;
        if (!chunk.empty())
            std::memcpy(buffer.reserve(chunk.size()), chunk.data(), chunk.size());
        buffer.grow(chunk.size());
        grown(chunk.size());
        parse(last);
    }
}

} // namespace tallyra
