#pragma once

class SettingsRows;

// The print section: the printer set-up, the printer assignment (not in the cloud variant), the
// receipt texts and images, the POS name and the IPS QR payee. The last two are other forms,
// reached by name through SettingsForms ("posName", "ipsQRSettings").
class PrintSettings {
public:
    static void addRows(SettingsRows& rows);
};
