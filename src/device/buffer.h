// The one allocation the system checks. Everything a skin can make the program hold is bounded
// before it is asked for (files are read up to a size, pictures and fonts share the pixel
// budget); within those bounds the few large blocks (a picture's rows and pixels, a font's ink,
// a converted sound) come from a Buffer, which never throws: when the memory is not there
// Allocate says so and the caller treats the file as one that does not load. Every other
// allocation is small, and nothing in the system catches: if one of those fails, the program
// ends.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <type_traits>
#include <utility>

namespace device {

template <typename T>
class Buffer {
    static_assert(std::is_trivial_v<T>, "a Buffer holds plain numbers");

  public:
    Buffer() = default;
    Buffer(Buffer&& other) noexcept
        : elements_(std::move(other.elements_)), size_(std::exchange(other.size_, 0)) {}
    Buffer& operator=(Buffer&& other) noexcept {
        elements_ = std::move(other.elements_);
        size_ = std::exchange(other.size_, 0);
        return *this;
    }

    // count zeroed elements in place of what was held; false, and empty, when the memory is
    // not there.
    [[nodiscard]] bool Allocate(std::size_t count) {
        Release();
        if (count == 0) {
            return true;
        }
        // calloc, not new (std::nothrow): that throws for a count whose size overflows, and
        // aborts in a build without exceptions (the browser's). calloc checks the size too.
        void* memory = std::calloc(count, sizeof(T));
        if (memory == nullptr) {
            return false;
        }
        elements_.reset(static_cast<T*>(memory));
        size_ = count;
        return true;
    }

    // Keeps the first count elements (count no larger than size()), without moving them.
    void ShrinkTo(std::size_t count) {
        if (count < size_) {
            size_ = count;
        }
    }

    void Release() {
        elements_.reset();
        size_ = 0;
    }

    T* data() { return elements_.get(); }
    const T* data() const { return elements_.get(); }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    T& operator[](std::size_t i) { return data()[i]; }
    const T& operator[](std::size_t i) const { return data()[i]; }
    T* begin() { return data(); }
    T* end() { return data() + size_; }
    const T* begin() const { return data(); }
    const T* end() const { return data() + size_; }

  private:
    struct Free {
        void operator()(T* elements) const { std::free(elements); }
    };
    std::unique_ptr<T, Free> elements_;
    std::size_t size_ = 0;
};

}  // namespace device
