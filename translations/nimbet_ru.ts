<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru" sourcelanguage="zh_CN">
<context>
    <name>AboutDialog</name>
    <message>
        <source>Nimbet（托盘插件）</source>
        <translation>Nimbet (модуль дока)</translation>
    </message>
    <message>
        <source>Dialog</source>
        <translation>О Nimbet</translation>
    </message>
    <message>
        <source>版本号：20220902</source>
        <translation>Версия 20220902</translation>
    </message>
    <message>
        <source>gitee主页</source>
        <translation>На Gitee</translation>
    </message>
    <message>
        <source>github主页</source>
        <translation>На GitHub</translation>
    </message>
    <message>
        <source>作者：%1</source>
        <translation>Автор: %1</translation>
    </message>
    <message>
        <source>个人博客</source>
        <translation>Блог</translation>
    </message>
</context>
<context>
    <name>NimbetPlugin</name>
    <message>
        <source>监视器</source>
        <translation>Монитор</translation>
    </message>
    <message>
        <source>刷新</source>
        <translation>Обновить</translation>
    </message>
    <message>
        <source>打开系统监视器</source>
        <translation>Открыть системный монитор</translation>
    </message>
    <message>
        <source>设置</source>
        <translation>Настройки</translation>
    </message>
    <message>
        <source>关于</source>
        <translation>О модуле</translation>
    </message>
</context>
<context>
    <name>pluginSettingDialog</name>
    <message>
        <source>颜色对话框</source>
        <translation>Выбор цвета</translation>
    </message>
    <message>
        <source>选择颜色</source>
        <translation>Выбор…</translation>
    </message>
    <message>
        <source>系统监控插件设置</source>
        <translation>Настройки модуля системного монитора</translation>
    </message>
    <message>
        <source>px</source>
        <translation> пикс.</translation>
    </message>
    <message>
        <source>控件间隔：</source>
        <translation>Отступ:</translation>
    </message>
    <message>
        <source>显示CPU、内存</source>
        <translation>ЦП, память</translation>
    </message>
    <message>
        <source>显示网速</source>
        <translation>Скорость сети</translation>
    </message>
    <message>
        <source>显示CPU、内存和网速</source>
        <translation>ЦП, память, сеть</translation>
    </message>
    <message>
        <source>显示内容设置：</source>
        <translation>Показывать:</translation>
    </message>
    <message>
        <source>CPU自定义文字：</source>
        <translation>Подпись ЦП:</translation>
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
        <translation>Подпись ОЗУ:</translation>
    </message>
    <message>
        <source>▾</source>
        <translation>▾</translation>
    </message>
    <message>
        <source>上传网速自定义文字：</source>
        <translation>Подпись отдачи:</translation>
    </message>
    <message>
        <source>下载网速自定义文字：</source>
        <translation>Подпись приёма:</translation>
    </message>
    <message>
        <source>▴</source>
        <translation>▴</translation>
    </message>
    <message>
        <source>字体颜色：</source>
        <translation>Цвет:</translation>
    </message>
    <message>
        <source>白色</source>
        <translation>Белый</translation>
    </message>
    <message>
        <source>黑色</source>
        <translation>Чёрный</translation>
    </message>
    <message>
        <source>跟随系统</source>
        <translation>Авто</translation>
    </message>
    <message>
        <source>字体大小：</source>
        <translation>Размер:</translation>
    </message>
    <message>
        <source>文字模式设置</source>
        <translation>Текстовый режим</translation>
    </message>
    <message>
        <source>CPU显示设置</source>
        <translation>График ЦП</translation>
    </message>
    <message>
        <source>工作颜色</source>
        <translation>Нагрузка</translation>
    </message>
    <message>
        <source>边框颜色</source>
        <translation>Рамка</translation>
    </message>
    <message>
        <source>%</source>
        <translation> пикс.</translation>
    </message>
    <message>
        <source>边框圆角</source>
        <translation>Углы</translation>
    </message>
    <message>
        <source>背景颜色</source>
        <translation>Фон</translation>
    </message>
    <message>
        <source>显示宽度</source>
        <translation>Ширина</translation>
    </message>
    <message>
        <source>显示高度</source>
        <translation>Высота</translation>
    </message>
    <message>
        <source>CPU图表</source>
        <translation>ЦП</translation>
    </message>
    <message>
        <source>内存显示设置</source>
        <translation>График памяти</translation>
    </message>
    <message>
        <source>使用颜色</source>
        <translation>Занято</translation>
    </message>
    <message>
        <source>内存图表</source>
        <translation>Память</translation>
    </message>
    <message>
        <source>网络显示设置</source>
        <translation>График сети</translation>
    </message>
    <message>
        <source>上传封顶流量值</source>
        <translation>Макс. отдача:</translation>
    </message>
    <message>
        <source>KB</source>
        <translation> КБ/с</translation>
    </message>
    <message>
        <source>上传颜色</source>
        <translation>Отдача</translation>
    </message>
    <message>
        <source>下载封顶流量值</source>
        <translation>Макс. приём:</translation>
    </message>
    <message>
        <source>下载颜色</source>
        <translation>Приём</translation>
    </message>
    <message>
        <source>网络图表</source>
        <translation>Сеть</translation>
    </message>
    <message>
        <source>显示图表</source>
        <translation>Показывать графики</translation>
    </message>
    <message>
        <source>网络</source>
        <translation>Сеть</translation>
    </message>
    <message>
        <source>CPU</source>
        <translation>ЦП</translation>
    </message>
    <message>
        <source>内存</source>
        <translation>Память</translation>
    </message>
    <message>
        <source>图表模式设置</source>
        <translation>Режим графиков</translation>
    </message>
    <message>
        <source>使用图表模式 </source>
        <translation>Графики</translation>
    </message>
    <message>
        <source>更新间隔：</source>
        <translation>Период:</translation>
    </message>
    <message>
        <source>ms</source>
        <translation> мс</translation>
    </message>
    <message>
        <source>气泡电池信息：</source>
        <translation>Батарея:</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Выкл.</translation>
    </message>
    <message>
        <source>打开</source>
        <translation>Вкл.</translation>
    </message>
    <message>
        <source>px</source>
        <comment>font size in points</comment>
        <translation> пт</translation>
    </message>
    <message>
        <source>刻度方式</source>
        <translation>Шкала</translation>
    </message>
    <message>
        <source>固定封顶值</source>
        <translation>Фикс. макс.</translation>
    </message>
    <message>
        <source>自动</source>
        <translation>Авто</translation>
    </message>
    <message>
        <source>网络接口：</source>
        <translation>Сеть:</translation>
    </message>
    <message>
        <source>全部（除lo）</source>
        <translation>Все, кроме lo</translation>
    </message>
    <message>
        <source>仅物理接口</source>
        <translation>Физические</translation>
    </message>
    <message>
        <source>指定接口</source>
        <translation>Один по имени</translation>
    </message>
    <message>
        <source>接口名称：</source>
        <translation>Имя:</translation>
    </message>
</context>
</TS>
