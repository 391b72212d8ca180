<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja">
<context>
    <name>StringTable</name>
    <message>
        <source>バージョン情報(&amp;A)...</source>
        <extracomment>string 101</extracomment>
        <translation>&amp;About Norvane...</translation>
    </message>
    <message>
        <source>サーバーアプライアンス名</source>
        <extracomment>string 102</extracomment>
        <translation>Appliance name</translation>
    </message>
    <message>
        <source>IPアドレス-1</source>
        <extracomment>string 103</extracomment>
        <translation>IP address 1</translation>
    </message>
    <message>
        <source>MACアドレス-1</source>
        <extracomment>string 104</extracomment>
        <translation>MAC address 1</translation>
    </message>
    <message>
        <source>グループ</source>
        <extracomment>string 105</extracomment>
        <translation>Workgroup</translation>
    </message>
    <message>
        <source>再検索(&amp;R)</source>
        <extracomment>string 106</extracomment>
        <translation>&amp;Rescan</translation>
    </message>
    <message>
        <source>検索中止(&amp;C)</source>
        <extracomment>string 107</extracomment>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>検索しています・・・</source>
        <extracomment>string 108</extracomment>
        <translation>Searching...</translation>
    </message>
    <message>
        <source>・</source>
        <extracomment>string 109</extracomment>
        <translation>.</translation>
    </message>
    <message>
        <source>選択されたホストには、有効なIPアドレスが設定されていません。
ここで仮のIPアドレスを設定してください。</source>
        <extracomment>string 110</extracomment>
        <translation>The selected host has no valid IP address.
Set a temporary IP address for it here.</translation>
    </message>
    <message>
        <source>%sの設定に空白があります。
設定をやり直してください。</source>
        <extracomment>string 111</extracomment>
        <translation>The %s setting has a blank field.
Please enter it again.</translation>
    </message>
    <message>
        <source>IPアドレス</source>
        <extracomment>string 112</extracomment>
        <translation>IP address</translation>
    </message>
    <message>
        <source>サブネットマスク</source>
        <extracomment>string 113</extracomment>
        <translation>subnet mask</translation>
    </message>
    <message>
        <source>仮IPアドレスを設定しています。　しばらくお待ちください</source>
        <extracomment>string 114</extracomment>
        <translation>Setting the temporary IP address. Please wait</translation>
    </message>
    <message>
        <source>設定(&amp;S)</source>
        <extracomment>string 115</extracomment>
        <translation>&amp;Set IP</translation>
    </message>
    <message>
        <source>中止(&amp;A)</source>
        <extracomment>string 116</extracomment>
        <translation>&amp;Abort</translation>
    </message>
    <message>
        <source>空いているIPアドレスの検出に失敗しました。
手動でIPアドレスを設定してください。</source>
        <extracomment>string 117</extracomment>
        <translation>No free IP address could be found.
Please set the IP address by hand.</translation>
    </message>
    <message>
        <source>空いているIPアドレスを検索しています。
しばらくお待ちください。</source>
        <extracomment>string 118</extracomment>
        <translation>Searching for a free IP address.
Please wait.</translation>
    </message>
    <message>
        <source>’%d.%d.%d.%d’は使用されている可能性があります。
他のIPアドレスを指定してください。</source>
        <extracomment>string 119</extracomment>
        <translation>’%d.%d.%d.%d’ may be in use.
Please choose another IP address.</translation>
    </message>
    <message>
        <source>’%d.%d.%d.%d’が、使用されていないIPアドレスかどうか確認しています。</source>
        <extracomment>string 120</extracomment>
        <translation>Checking whether ’%d.%d.%d.%d’ is an unused IP address.</translation>
    </message>
    <message>
        <source>Norvane</source>
        <extracomment>string 121</extracomment>
        <translation>Norvane</translation>
    </message>
    <message>
        <source>通常使用するブラウザとしてInternet Explorerが選択されていません。
Web UIを使用するためにはInternet Explorer 5.x以上が必要です。
Internet Explorerを通常使用するブラウザとして設定してから本プログラムを起動してください。
プログラムを終了します。</source>
        <extracomment>string 122</extracomment>
        <translation>Internet Explorer is not selected as the default browser.
The Web UI needs Internet Explorer 5.x or later.
Set Internet Explorer as the default browser, then start this program again.
The program will now end.</translation>
    </message>
    <message>
        <source>%sとして有効でない値が設定されています。</source>
        <extracomment>string 123</extracomment>
        <translation>The value set as %s is not valid.</translation>
    </message>
    <message>
        <source>DHCP</source>
        <extracomment>string 124</extracomment>
        <translation>DHCP</translation>
    </message>
    <message>
        <source>固定</source>
        <extracomment>string 125</extracomment>
        <translation>Static</translation>
    </message>
    <message>
        <source>OS Version</source>
        <extracomment>string 127</extracomment>
        <translation>OS Version</translation>
    </message>
    <message>
        <source>RAID情報</source>
        <extracomment>string 128</extracomment>
        <translation>RAID status</translation>
    </message>
    <message>
        <source>残容量</source>
        <extracomment>string 129</extracomment>
        <translation>Free space</translation>
    </message>
    <message>
        <source>選択されたホストではサポートされていません。</source>
        <extracomment>string 130</extracomment>
        <translation>The selected host does not support this.</translation>
    </message>
    <message>
        <source>選択されたホストとはネットワークアドレスが異なります。
異なったネットワークアドレスでは接続できない場合があります。
選択されたホストに仮のIPアドレスを設定しますか？</source>
        <extracomment>string 131</extracomment>
        <translation>The selected host is on a different network address.
It may not be reachable from a different network address.
Set a temporary IP address for the selected host?</translation>
    </message>
    <message>
        <source>   -</source>
        <extracomment>string 132</extracomment>
        <translation>   -</translation>
    </message>
    <message>
        <source>IPアドレス-2</source>
        <extracomment>string 133</extracomment>
        <translation>IP address 2</translation>
    </message>
    <message>
        <source>MACアドレス-2</source>
        <extracomment>string 134</extracomment>
        <translation>MAC address 2</translation>
    </message>
    <message>
        <source>NasWebUI</source>
        <extracomment>string 135</extracomment>
        <translation>NasWebUI</translation>
    </message>
    <message>
        <source>IPアドレス-3</source>
        <extracomment>string 136</extracomment>
        <translation>IP address 3</translation>
    </message>
    <message>
        <source>IPアドレス-4</source>
        <extracomment>string 137</extracomment>
        <translation>IP address 4</translation>
    </message>
    <message>
        <source>MACアドレス-3</source>
        <extracomment>string 138</extracomment>
        <translation>MAC address 3</translation>
    </message>
    <message>
        <source>MACアドレス-4</source>
        <extracomment>string 139</extracomment>
        <translation>MAC address 4</translation>
    </message>
    <message>
        <source>RavarOdor</source>
        <extracomment>string 140</extracomment>
        <translation>RavarOdor</translation>
    </message>
    <message>
        <source>DUVAVI</source>
        <extracomment>string 141</extracomment>
        <translation>DUVAVI</translation>
    </message>
    <message>
        <source>ICMPエコー要求を送信できないため、空いているIPアドレスを検出できません。
net.ipv4.ping_group_range（sysctl）に本プログラムを実行するユーザーのグループを含めるか、本プログラムにcap_net_rawの権限を与えてください。</source>
        <extracomment>string 200</extracomment>
        <translation>Free IP addresses cannot be found, since ICMP echo requests cannot be sent.
Add the group of the user who runs this program to net.ipv4.ping_group_range (sysctl), or give this program the cap_net_raw capability.</translation>
    </message>
    <message>
        <source>0 から 255 までの値を指定してください。</source>
        <extracomment>string 201</extracomment>
        <translation>Enter a value from 0 to 255.</translation>
    </message>
    <message>
        <source>管理ページのURLが選択されたホスト以外を指しているため、開きません。</source>
        <extracomment>string 202</extracomment>
        <translation>The management page's URL points to another host than the selected one, so it is not opened.</translation>
    </message>
</context>
<context>
    <name>Dialog</name>
    <message>
        <source>閉じる(&amp;X)</source>
        <extracomment>main window: button</extracomment>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>再検索(&amp;R)</source>
        <extracomment>main window: button</extracomment>
        <translation>&amp;Rescan</translation>
    </message>
    <message>
        <source>設定(&amp;S)</source>
        <extracomment>main window: button</extracomment>
        <translation>&amp;Set IP</translation>
    </message>
    <message>
        <source>マウント(&amp;M)</source>
        <extracomment>main window: button</extracomment>
        <translation>&amp;Mount</translation>
    </message>
    <message>
        <source>接続(&amp;C)</source>
        <extracomment>main window: button</extracomment>
        <translation>&amp;Connect</translation>
    </message>
    <message>
        <source>ナスコール(&amp;N)</source>
        <extracomment>main window: button</extracomment>
        <translation>&amp;NAS call</translation>
    </message>
    <message>
        <source>バージョン情報</source>
        <extracomment>About box: title</extracomment>
        <translation>About Norvane</translation>
    </message>
    <message>
        <source>空きIPｱﾄﾞﾚｽ検出ﾀﾞｲｱﾛｸﾞ</source>
        <extracomment>free address search: title</extracomment>
        <translation>Free IP Address Search</translation>
    </message>
    <message>
        <source>ｷｬﾝｾﾙ</source>
        <extracomment>button</extracomment>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>IPアドレス：</source>
        <extracomment>free address search: label before the address being checked</extracomment>
        <translation>Address:</translation>
    </message>
    <message>
        <source>IPｱﾄﾞﾚｽの設定ﾀﾞｲｱﾛｸﾞ</source>
        <extracomment>IP address dialog: title</extracomment>
        <translation>IP Address Settings</translation>
    </message>
    <message>
        <source>IPアドレスの設定</source>
        <extracomment>IP address dialog: group box</extracomment>
        <translation>IP address</translation>
    </message>
    <message>
        <source>IPアドレス(&amp;I)：</source>
        <extracomment>IP address dialog: label</extracomment>
        <translation>&amp;IP address:</translation>
    </message>
    <message>
        <source>サブネットマスク(U)：</source>
        <extracomment>IP address dialog: label</extracomment>
        <translation>Subnet mask:</translation>
    </message>
    <message>
        <source>デフォルトゲートウェイ(&amp;G)：</source>
        <extracomment>IP address dialog: label</extracomment>
        <translation>Default &amp;gateway:</translation>
    </message>
    <message>
        <source>IPアドレス</source>
        <extracomment>IP address dialog: name of the address field</extracomment>
        <translation>IP address</translation>
    </message>
    <message>
        <source>サブネットマスク</source>
        <extracomment>IP address dialog: name of the mask field</extracomment>
        <translation>Subnet mask</translation>
    </message>
    <message>
        <source>デフォルトゲートウェイ</source>
        <extracomment>IP address dialog: name of the gateway field</extracomment>
        <translation>Default gateway</translation>
    </message>
    <message>
        <source>設定</source>
        <extracomment>IP address dialog: OK button</extracomment>
        <translation>Set</translation>
    </message>
    <message>
        <source>空いているIPアドレスを自動的に検出して割り当てる(&amp;O)</source>
        <extracomment>IP address dialog: choice</extracomment>
        <translation>Assign a free IP address aut&amp;omatically</translation>
    </message>
    <message>
        <source>IPアドレスを指定する(&amp;S)</source>
        <extracomment>IP address dialog: choice</extracomment>
        <translation>&amp;Specify an address</translation>
    </message>
    <message>
        <source>オクテット%1</source>
        <extracomment>address field: name of its part %1 (1 to 4)</extracomment>
        <translation>Octet %1</translation>
    </message>
</context>
<context>
    <name>DeviceList</name>
    <message>
        <source>情報なし</source>
        <extracomment>device list: disk or array state unknown</extracomment>
        <translation>No information</translation>
    </message>
    <message>
        <source>正常</source>
        <extracomment>device list: disk array state</extracomment>
        <translation>Normal</translation>
    </message>
    <message>
        <source>エラー</source>
        <extracomment>device list: disk array state, followed by the failed disks</extracomment>
        <translation>Error</translation>
    </message>
    <message>
        <source>修復中</source>
        <extracomment>device list: disk array state</extracomment>
        <translation>Rebuilding</translation>
    </message>
    <message>
        <source>修復待ち</source>
        <extracomment>device list: disk array state</extracomment>
        <translation>Rebuild pending</translation>
    </message>
    <message>
        <source>要確認</source>
        <extracomment>device list: disk array state</extracomment>
        <translation>Check</translation>
    </message>
    <message>
        <source>KTR-2 シリーズ</source>
        <extracomment>device list: model series</extracomment>
        <translation>KTR-2 series</translation>
    </message>
    <message>
        <source>KTR-4 シリーズ</source>
        <extracomment>device list: model series</extracomment>
        <translation>KTR-4 series</translation>
    </message>
    <message>
        <source>KTR-6 シリーズ</source>
        <extracomment>device list: model series</extracomment>
        <translation>KTR-6 series</translation>
    </message>
</context>
<context>
    <name>Menu</name>
    <message>
        <source>コピー</source>
        <extracomment>device list context menu</extracomment>
        <translation>Copy</translation>
    </message>
    <message>
        <source>列名を付けてコピー</source>
        <extracomment>device list context menu</extracomment>
        <translation>Copy with column titles</translation>
    </message>
    <message>
        <source>一覧を CSV で保存…</source>
        <extracomment>device list context menu and the save dialog's title</extracomment>
        <translation>Save list as CSV…</translation>
    </message>
    <message>
        <source>装置の順序に戻す</source>
        <extracomment>device list header menu: ends a sort</extracomment>
        <translation>Appliances' order</translation>
    </message>
    <message>
        <source>Web UI で接続</source>
        <extracomment>management menu</extracomment>
        <translation>Connect with the Web UI</translation>
    </message>
    <message>
        <source>リモートデスクトップで接続</source>
        <extracomment>management menu</extracomment>
        <translation>Connect with Remote Desktop</translation>
    </message>
    <message>
        <source>RavarOdor に接続</source>
        <extracomment>management menu</extracomment>
        <translation>Connect to RavarOdor</translation>
    </message>
    <message>
        <source>DUVAVI に接続</source>
        <extracomment>management menu</extracomment>
        <translation>Connect to DUVAVI</translation>
    </message>
</context>
</TS>
