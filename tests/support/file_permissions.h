#pragma once
// For tests of files that cannot be read or written: while a RespectFilePermissions
// lives, this process obeys file permissions even when it runs as root (it
// gives up CAP_DAC_OVERRIDE and CAP_DAC_READ_SEARCH from its effective set,
// and takes them back at the end). A process without them changes nothing.

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <array>
#include <cstdint>

class RespectFilePermissions {
public:
    RespectFilePermissions()
    {
        if (::syscall(SYS_capget, &header_, saved_.data()) != 0)
            return;
        std::array<__user_cap_data_struct, 2> reduced = saved_;
        reduced[0].effective &=
            ~(std::uint32_t{1} << CAP_DAC_OVERRIDE | std::uint32_t{1} << CAP_DAC_READ_SEARCH);
        active_ = ::syscall(SYS_capset, &header_, reduced.data()) == 0;
    }
    ~RespectFilePermissions()
    {
        if (active_)
            ::syscall(SYS_capset, &header_, saved_.data());
    }
    RespectFilePermissions(const RespectFilePermissions&) = delete;
    RespectFilePermissions& operator=(const RespectFilePermissions&) = delete;

private:
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    std::array<__user_cap_data_struct, 2> saved_{};
    bool active_ = false;
};
