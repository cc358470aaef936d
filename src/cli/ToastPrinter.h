#pragma once

#include "Platform/ToastService.h"

// Instead of showing desktop notifications, writes one line per notification to standard output.
class ToastPrinter : public ToastService {
public:
    void show(const Toast &toast) override;
};
