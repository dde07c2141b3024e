// The answer to an HTTP request: its status code and its body, as the worker
// thread received them.
#pragma once

#include <cstdint>
#include <string>

class HttpResponse {
 public:
  HttpResponse(int32_t code, std::string content, std::string url);

  // The HTTP status code (200, 404 ...).
  int32_t GetResponseCode() const { return Code; }
  // The body as received (UTF-8 expected; bytes are passed through unchanged).
  const std::string& GetContentAsString() const { return Content; }
  // The address that answered, after any redirects.
  const std::string& GetURL() const { return Url; }

 private:
  int32_t Code = 0;
  std::string Content;
  std::string Url;
};
