#pragma once

#include "Net/RequestParams.h"

#include <QByteArray>
#include <QStringView>

// The form encoding the service expects: A-Z a-z 0-9 - . _ ~ stay as they are, a space becomes "+",
// every other character is written as the bytes of its UTF-8 form, each as "%" and two upper-case
// hexadecimal digits.
QByteArray formEncode(QStringView text);

// The query of a GET or DELETE: "key=value" pairs joined with "&". A key without a value, or with
// an empty one, is sent bare.
QByteArray encodeQuery(const RequestParams &params);

// The body of a POST or PUT: the key as it is, "=", the encoded value and "&" for every parameter
// that has a value (the last pair ends with "&" too). A parameter without a value is left out.
QByteArray encodeBody(const RequestParams &params);
