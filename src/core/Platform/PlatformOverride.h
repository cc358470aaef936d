#pragma once

#include <memory>

// Puts a replacement of a platform interface in place for the lifetime of this object and restores
// the previous one afterwards. Interface needs a static install() that returns the previous instance.
template <typename Interface> class PlatformOverride {
public:
    explicit PlatformOverride(std::unique_ptr<Interface> replacement)
        : _replacement(replacement.get())
        , _previous(Interface::install(std::move(replacement))) {}
    ~PlatformOverride() { Interface::install(std::move(_previous)); }
    PlatformOverride(const PlatformOverride &) = delete;
    PlatformOverride &operator=(const PlatformOverride &) = delete;

    Interface &operator*() const { return *_replacement; }
    Interface *operator->() const { return _replacement; }

private:
    Interface *_replacement;
    std::unique_ptr<Interface> _previous;
};
