#pragma once

class SettingsRows;

// The client section (narrow layouts): one row that opens the clients screen.
class ClientsSettings {
public:
    static void addRows(SettingsRows& rows);
};
