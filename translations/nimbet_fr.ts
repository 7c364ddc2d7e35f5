<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr" sourcelanguage="zh_CN">
<context>
    <name>AboutDialog</name>
    <message>
        <source>Nimbet（托盘插件）</source>
        <translation>Nimbet (module du dock)</translation>
    </message>
    <message>
        <source>Dialog</source>
        <translation>À propos de Nimbet</translation>
    </message>
    <message>
        <source>版本号：20220902</source>
        <translation>Version 20220902</translation>
    </message>
    <message>
        <source>gitee主页</source>
        <translation>Sur Gitee</translation>
    </message>
    <message>
        <source>github主页</source>
        <translation>Sur GitHub</translation>
    </message>
    <message>
        <source>作者：%1</source>
        <translation>Auteur : %1</translation>
    </message>
    <message>
        <source>个人博客</source>
        <translation>Blog</translation>
    </message>
</context>
<context>
    <name>NimbetPlugin</name>
    <message>
        <source>监视器</source>
        <translation>Moniteur</translation>
    </message>
    <message>
        <source>刷新</source>
        <translation>Actualiser</translation>
    </message>
    <message>
        <source>打开系统监视器</source>
        <translation>Ouvrir le Moniteur système</translation>
    </message>
    <message>
        <source>设置</source>
        <translation>Paramètres</translation>
    </message>
    <message>
        <source>关于</source>
        <translation>À propos</translation>
    </message>
</context>
<context>
    <name>pluginSettingDialog</name>
    <message>
        <source>颜色对话框</source>
        <translation>Choisir une couleur</translation>
    </message>
    <message>
        <source>选择颜色</source>
        <translation>Choisir…</translation>
    </message>
    <message>
        <source>系统监控插件设置</source>
        <translation>Paramètres du module de surveillance du système</translation>
    </message>
    <message>
        <source>px</source>
        <translation> px</translation>
    </message>
    <message>
        <source>控件间隔：</source>
        <translation>Écart :</translation>
    </message>
    <message>
        <source>显示CPU、内存</source>
        <translation>CPU, mémoire</translation>
    </message>
    <message>
        <source>显示网速</source>
        <translation>Débit réseau</translation>
    </message>
    <message>
        <source>显示CPU、内存和网速</source>
        <translation>CPU, mémoire, réseau</translation>
    </message>
    <message>
        <source>显示内容设置：</source>
        <translation>Afficher :</translation>
    </message>
    <message>
        <source>CPU自定义文字：</source>
        <translation>Texte CPU :</translation>
    </message>
    <message>
        <source>CPU：</source>
        <translation>CPU:</translation>
    </message>
    <message>
        <source>MEM：</source>
        <translation>MEM:</translation>
    </message>
    <message>
        <source>内存自定义文字：</source>
        <translation>Texte RAM :</translation>
    </message>
    <message>
        <source>▾</source>
        <translation>▾</translation>
    </message>
    <message>
        <source>上传网速自定义文字：</source>
        <translation>Texte envoi :</translation>
    </message>
    <message>
        <source>下载网速自定义文字：</source>
        <translation>Texte réception :</translation>
    </message>
    <message>
        <source>▴</source>
        <translation>▴</translation>
    </message>
    <message>
        <source>字体颜色：</source>
        <translation>Couleur :</translation>
    </message>
    <message>
        <source>白色</source>
        <translation>Blanc</translation>
    </message>
    <message>
        <source>黑色</source>
        <translation>Noir</translation>
    </message>
    <message>
        <source>跟随系统</source>
        <translation>Auto</translation>
    </message>
    <message>
        <source>字体大小：</source>
        <translation>Taille :</translation>
    </message>
    <message>
        <source>文字模式设置</source>
        <translation>Mode texte</translation>
    </message>
    <message>
        <source>CPU显示设置</source>
        <translation>Graphique CPU</translation>
    </message>
    <message>
        <source>工作颜色</source>
        <translation>Charge</translation>
    </message>
    <message>
        <source>边框颜色</source>
        <translation>Bordure</translation>
    </message>
    <message>
        <source>%</source>
        <translation> px</translation>
    </message>
    <message>
        <source>边框圆角</source>
        <translation>Coins</translation>
    </message>
    <message>
        <source>背景颜色</source>
        <translation>Fond</translation>
    </message>
    <message>
        <source>显示宽度</source>
        <translation>Largeur</translation>
    </message>
    <message>
        <source>显示高度</source>
        <translation>Hauteur</translation>
    </message>
    <message>
        <source>CPU图表</source>
        <translation>CPU</translation>
    </message>
    <message>
        <source>内存显示设置</source>
        <translation>Graphique mémoire</translation>
    </message>
    <message>
        <source>使用颜色</source>
        <translation>Utilisée</translation>
    </message>
    <message>
        <source>内存图表</source>
        <translation>Mémoire</translation>
    </message>
    <message>
        <source>网络显示设置</source>
        <translation>Graphique réseau</translation>
    </message>
    <message>
        <source>上传封顶流量值</source>
        <translation>Envoi max :</translation>
    </message>
    <message>
        <source>KB</source>
        <translation> Ko/s</translation>
    </message>
    <message>
        <source>上传颜色</source>
        <translation>Envoi</translation>
    </message>
    <message>
        <source>下载封顶流量值</source>
        <translation>Récep. max :</translation>
    </message>
    <message>
        <source>下载颜色</source>
        <translation>Réception</translation>
    </message>
    <message>
        <source>网络图表</source>
        <translation>Réseau</translation>
    </message>
    <message>
        <source>显示图表</source>
        <translation>Graphiques affichés</translation>
    </message>
    <message>
        <source>网络</source>
        <translation>Trafic</translation>
    </message>
    <message>
        <source>CPU</source>
        <translation>CPU</translation>
    </message>
    <message>
        <source>内存</source>
        <translation>Mémoire</translation>
    </message>
    <message>
        <source>图表模式设置</source>
        <translation>Mode graphique</translation>
    </message>
    <message>
        <source>使用图表模式 </source>
        <translation>Graphiques</translation>
    </message>
    <message>
        <source>更新间隔：</source>
        <translation>Période :</translation>
    </message>
    <message>
        <source>ms</source>
        <translation> ms</translation>
    </message>
    <message>
        <source>气泡电池信息：</source>
        <translation>Batterie :</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Non</translation>
    </message>
    <message>
        <source>打开</source>
        <translation>Oui</translation>
    </message>
    <message>
        <source>px</source>
        <comment>font size in points</comment>
        <translation> pt</translation>
    </message>
    <message>
        <source>刻度方式</source>
        <translation>Échelle</translation>
    </message>
    <message>
        <source>固定封顶值</source>
        <translation>Max fixe</translation>
    </message>
    <message>
        <source>自动</source>
        <translation>Automatique</translation>
    </message>
    <message>
        <source>网络接口：</source>
        <translation>Interfaces :</translation>
    </message>
    <message>
        <source>全部（除lo）</source>
        <translation>Toutes sauf lo</translation>
    </message>
    <message>
        <source>仅物理接口</source>
        <translation>Physiques</translation>
    </message>
    <message>
        <source>指定接口</source>
        <translation>Une nommée</translation>
    </message>
    <message>
        <source>接口名称：</source>
        <translation>Nom :</translation>
    </message>
</context>
</TS>
