#pragma once

// Why the last update check failed. Stored, never thrown, and without texts of its own:
// the settings sheet shows one text for every case.
struct UpdateCheckError
{
    enum Kind { serverError, networkError, invalidResponse };

    Kind kind = networkError;
    int status = 0; // of a serverError: the HTTP status, 0 for a reply that was not HTTP

    static UpdateCheckError server(int status) { return {serverError, status}; }
    static UpdateCheckError network() { return {networkError, 0}; }
    static UpdateCheckError invalid() { return {invalidResponse, 0}; }

    bool operator==(const UpdateCheckError &) const = default;
};
