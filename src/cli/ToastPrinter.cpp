/*
 * Turns each toast into one JSON line on standard output.
 */
#include "ToastPrinter.h"

#include "JsonLines.h"

void ToastPrinter::show(const Toast &toast) {
    JsonLines::print(JsonLines::toastFields(toast));
}
