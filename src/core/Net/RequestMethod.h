#pragma once

// The HTTP methods the service's API uses. "delete" is a keyword, hence the trailing underscore.
enum class RequestMethod { get, post, put, delete_ };
