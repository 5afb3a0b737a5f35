#include "core/io/xml_stream.h"

#include <cstring>

namespace tallyra {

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
            m.cdata = data.substr(i, m.end - 3 - i);
            return true;
        }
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
            if (data[i + 1] != '>' || m.kind == Markup::kEnd)
                throw NotWellFormed();
            m.selfClosing = true;
            m.end = i + 2;
            return true;
        }
        if (m.kind == Markup::kEnd)
            throw NotWellFormed();
        std::size_t attrStart = i;
        while (i < n && data[i] != '=' && !isXmlSpace(data[i]) && data[i] != '>' && data[i] != '/')
            ++i;
        std::string_view attrName = data.substr(attrStart, i - attrStart);
        while (i < n && isXmlSpace(data[i]))
            ++i;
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
        m.attributes.emplace_back(attrName, data.substr(i + 1, close - i - 1));
        i = close + 1;
    }
}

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

} // namespace tallyra
